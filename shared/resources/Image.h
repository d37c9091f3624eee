// The program's in-memory RGBA picture: pixels, pen drawing, compositing, scaling and serial forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/values/Colour8.h"
#include "shared/values/Point.h"
#include "shared/values/Rect.h"

// The largest width and the largest height of an image (and of a CSurface).
constexpr int gMaxImageSize = 5120;

// A plain value type: row-major CColour8 pixels, pixel (x, y) at x + y * width,
// always width * height of them. Every width or height given is clamped to
// 1 .. gMaxImageSize. Reads outside the image give opaque black, writes outside
// are dropped; drawing never reports an error. Copies and assignments reset the
// pen to (0, 0). One thread at a time.
class CImage
{
public:
    // 10 x 10 opaque black.
    CImage();
    CImage(uint32_t width, uint32_t height);
    // The rectangle's size; its position is ignored.
    explicit CImage(const CRect& rectangle);
    CImage(const CImage& other);
    CImage(CImage&& other) noexcept;
    CImage& operator=(const CImage& other);
    CImage& operator=(CImage&& other) noexcept;
    ~CImage();

    // Size.
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    // A changed width clears the picture to opaque black.
    void SetWidth(uint32_t width);
    // A changed height keeps the rows that remain; added rows are opaque black.
    void SetHeight(uint32_t height);
    // (width / 2, height / 2), rounded down.
    CPoint GetCentre() const;

    // Pixels; coordinates are unsigned, so a negative one lies outside.
    CColour8 GetPixel(uint32_t x, uint32_t y) const;
    void SetPixel(uint32_t x, uint32_t y, const CColour8& colour);
    // Row y's width pixels, for whole-row copies; y must be below the height.
    const CColour8* GetRow(uint32_t y) const { return &mPixels[Index(0, y)]; }
    CColour8* GetRow(uint32_t y) { return &mPixels[Index(0, y)]; }

    // Pen and shapes; whatever falls outside the image is dropped.
    void MoveTo(int32_t x, int32_t y);
    // Neither uses nor moves the pen.
    void DrawLine(const CPoint& from, const CPoint& to, const CColour8& colour);
    // From the pen to (x, y); the pen then stands at (x, y).
    void LineTo(int32_t x, int32_t y, const CColour8& colour);
    void DrawRect(const CColour8& colour, const CRect& rectangle);
    void FillRect(const CColour8& colour, const CRect& rectangle);
    // Midpoint circle outline.
    void DrawCircle(int32_t centreX, int32_t centreY, int32_t radius, const CColour8& colour);
    // Recolours the 4-connected region of the start pixel's colour.
    void FloodFill(int32_t x, int32_t y, const CColour8& colour);

    // Whole-image colour operations.
    void Fill(const CColour8& colour, bool keepAlpha);
    // Every alpha becomes the low 8 bits of factor * 255 (not clamped).
    void SetAlpha(float factor);
    void ScaleAlpha(float factor);
    void FadeAlpha(float factor, const CRect& rectangle);
    void ScaleBrightness(float factor);
    // Inside the rectangle: pixels equal to a become b, every other pixel a.
    void SwapColours(const CColour8& a, const CColour8& b, const CRect& rectangle);
    void SwapColours(const CColour8& a, const CColour8& b);

    // Size and pixels; the pen and the flag are not compared.
    bool operator!=(const CImage& other) const;
    bool operator==(const CImage& other) const;
    bool GetFlag() const { return mFlag; }
    void SetFlag(bool flag) { mFlag = flag; }

    // Compositing: source pixel (i, j) lands on (x + i, y + j) when that lies inside.
    // With keepAlpha the destination keeps its alpha.
    void Paste(uint32_t x, uint32_t y, const CImage& source, bool keepAlpha);
    void Paste(const CPoint& position, const CImage& source, bool keepAlpha);
    // A source pixel wins when its alpha is not below the destination's.
    void PasteMaxAlpha(const CPoint& position, const CImage& source);
    // CColour8::Blend by the source's alpha, all four channels.
    void Blend(const CPoint& position, const CImage& source);
    // The source repeated from (0, 0), cut at the edges.
    void Tile(const CImage& source);

    // Fills the out image, at its own size, from this image at the position.
    void CopyRegion(CImage& out, const CPoint& position) const;
    CImage Crop(const CRect& rectangle) const;
    // Cuts width or height so that height / width becomes the ratio; keeps the picture.
    void CropToAspect(float ratio);
    // Alpha of (x + i, y + j) from the brightness of mask pixel (i, j).
    void SetAlphaFromMask(int32_t x, int32_t y, const CImage& mask);
    // Opaque black pixels become c2, every other pixel c1.
    CImage ToMask(const CColour8& c1, const CColour8& c2) const;

    // Geometry.
    // Keeps this image's size and fills it from the source, nearest or bilinear.
    void ScaleFrom(const CImage& source, bool smooth);
    CColour8 Sample(float x, float y) const;
    // 90 a quarter turn clockwise, 180 a half turn, 0 nothing, any other value a
    // quarter turn counter-clockwise.
    void Rotate(int32_t degrees);
    // a at factor <= 0, b at >= 1, otherwise each pixel blended at this image's size.
    void Mix(const CImage& a, const CImage& b, float factor);

    // Serial forms.
    // Appends "W H ", then "BBGGRR " per pixel, then " END"; alpha is not written.
    void ToText(std::string& text) const;
    // False, leaving the image unchanged, when the text is not a whole text form.
    bool FromText(const std::string& text);
    // Appends 1, width, height, 16 and the LZW codes of the red, green and blue
    // bytes. False, appending nothing, when a side exceeds 255 pixels.
    bool Pack(std::vector<uint8_t>& bytes) const;
    // False, leaving the image unchanged, when the bytes are not a whole packed form.
    bool Unpack(const std::vector<uint8_t>& bytes);
    // A true-colour PNG without alpha; false (logged, nothing written) on failure.
    bool SavePng(const std::string& path) const;
    // Reads a GIF or JPEG file (chosen by extension) through GD, alpha 255.
    // False, leaving the image unchanged, when the file cannot be read or decoded.
    bool LoadGd(const std::string& path);

private:
    void Resize(uint32_t width, uint32_t height);
    size_t Index(uint32_t x, uint32_t y) const { return size_t(x) + size_t(y) * mWidth; }
    // Calls combine(target, pixel) for each source pixel that lands inside the image, the source
    // at the position; a source that is this image is read from a copy.
    template <class TCombine>
    void Combine(const CPoint& position, const CImage& source, TCombine combine);
    bool Inside(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && x < int64_t(mWidth) && y < int64_t(mHeight);
    }

    std::vector<CColour8> mPixels;
    uint32_t mWidth;
    uint32_t mHeight;
    int32_t mPenX;
    int32_t mPenY;
    bool mFlag;
};

// Clamps a width or height to 1 .. gMaxImageSize.
uint32_t ClampImageSize(uint32_t size);

// Reads an image file into the image: GIF (by extension) through GD, every other
// format through SDL_image. False, leaving the image unchanged, when the file is
// missing (nothing logged) or cannot be decoded (logged).
bool LoadImageFile(CImage& image, const std::string& path);
