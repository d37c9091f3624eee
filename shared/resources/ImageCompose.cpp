// CImage compositing, cutting, scaling, turning and its text, packed and PNG forms.
#include "shared/resources/Image.h"

#include "shared/foundation/Logger.h"
#include "shared/foundation/Lzw.h"

#include <gd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Written as the first byte of the packed form.
const unsigned kPackVersion = 1;
// Passed to the encoder and stored as the fourth byte, from which Unpack reads the width back.
const unsigned kPackCodeWidth = 16;
// Each side is stored in one byte, so 255 is the largest that fits.
const uint32_t kPackMaxSide = 255;

void LogImageHandler(const std::string& text)
{
    // Nothing is logged when no logger has been set.
    if (gLogger)
        gLogger->Log("ImageHandler", text, 1);
}

// A float size as a whole number of pixels, truncated; not-a-number and values
// below 1 give 0, values beyond any image give gMaxImageSize + 1 (both clamped later).
uint32_t TruncateSize(double value)
{
    // Worked: 3.7 gives 3. Both 0.4 and not-a-number give 0, which ClampImageSize raises to 1, and
    // 9000 gives gMaxImageSize + 1, which it cuts to gMaxImageSize.
    if (!(value >= 1.0))
        return 0;
    if (value > double(gMaxImageSize))
        return uint32_t(gMaxImageSize) + 1;
    return static_cast<uint32_t>(value);
}

// floor or ceil of a sample coordinate, kept within a range that lies outside
// every image on both sides (no undefined conversion).
int64_t SampleCoordinate(double value)
{
    if (value != value)
        return 0;
    // Both -1 and gMaxImageSize fail Inside for any image, so such samples read as opaque black.
    if (value < -1.0)
        return -1;
    if (value > double(gMaxImageSize))
        return gMaxImageSize;
    return static_cast<int64_t>(value);
}

} // namespace

void CImage::Paste(uint32_t x, uint32_t y, const CImage& source, bool keepAlpha)
{
    // Unsigned offsets wrap: a "negative" one lands left of or above the image.
    Paste(CPoint(int32_t(x), int32_t(y)), source, keepAlpha);
}

template <class TCombine>
void CImage::Combine(const CPoint& position, const CImage& source, TCombine combine)
{
    // Reading from this image while writing it would let already-combined pixels be read again, so
    // the source is copied first.
    if (&source == this)
    {
        const CImage copy(source);
        Combine(position, copy, combine);
        return;
    }
    // Worked: a 4 x 4 source at (-2, 1) on a 5 x 3 image uses source rows 0 .. 1 and columns 2 ..
    // 3, which land on columns 0 .. 1 and rows 1 .. 2.
    const int64_t firstJ = std::max<int64_t>(0, -int64_t(position.y));
    const int64_t endJ = std::min<int64_t>(source.mHeight, int64_t(mHeight) - position.y);
    const int64_t firstI = std::max<int64_t>(0, -int64_t(position.x));
    const int64_t endI = std::min<int64_t>(source.mWidth, int64_t(mWidth) - position.x);
    for (int64_t j = firstJ; j < endJ; ++j)
    {
        for (int64_t i = firstI; i < endI; ++i)
        {
            combine(mPixels[Index(uint32_t(position.x + i), uint32_t(position.y + j))],
                source.mPixels[source.Index(uint32_t(i), uint32_t(j))]);
        }
    }
}

void CImage::Paste(const CPoint& position, const CImage& source, bool keepAlpha)
{
    Combine(position, source, [keepAlpha](CColour8& target, const CColour8& pixel) {
        // With keepAlpha only the colour channels are copied, and the destination keeps its alpha.
        if (keepAlpha)
            target.SetRgb(pixel);
        else
            target = pixel;
    });
}

void CImage::PasteMaxAlpha(const CPoint& position, const CImage& source)
{
    Combine(position, source, [](CColour8& target, const CColour8& pixel) {
        // On equal alpha the source pixel wins.
        if (pixel.GetAlpha() >= target.GetAlpha())
            target = pixel;
    });
}

void CImage::Blend(const CPoint& position, const CImage& source)
{
    Combine(position, source, [](CColour8& target, const CColour8& pixel) {
        // The factor runs from 0 at source alpha 0 to 1 at alpha 255.
        target = target.Blend(pixel, float(pixel.GetAlpha()) / 255.0f);
    });
}

void CImage::Tile(const CImage& source)
{
    // The copy lets an image tile itself. Tiles start at multiples of the source's size, which is
    // at least 1, and Paste cuts the last ones at the edges.
    const CImage copy(source);
    for (uint32_t y = 0; y < mHeight; y += copy.mHeight)
        for (uint32_t x = 0; x < mWidth; x += copy.mWidth)
            Paste(CPoint(int32_t(x), int32_t(y)), copy, false);
}

void CImage::CopyRegion(CImage& out, const CPoint& position) const
{
    // When out is this image, the region goes into a same-sized copy and only its pixels are
    // swapped back, so the size, pen and flag stay as they were.
    if (&out == this)
    {
        CImage copy(out);
        CopyRegion(copy, position);
        out.mPixels.swap(copy.mPixels);
        return;
    }
    for (uint32_t j = 0; j < out.mHeight; ++j)
    {
        for (uint32_t i = 0; i < out.mWidth; ++i)
        {
            const int64_t x = int64_t(position.x) + i;
            const int64_t y = int64_t(position.y) + j;
            // Positions beyond this image give opaque black.
            out.mPixels[out.Index(i, j)] =
                Inside(x, y) ? mPixels[Index(uint32_t(x), uint32_t(y))] : CColour8();
        }
    }
}

CImage CImage::Crop(const CRect& rectangle) const
{
    // The result takes the rectangle's size, clamped like any image's, and positions outside this
    // image come out opaque black.
    CImage result(rectangle);
    CopyRegion(result, rectangle.GetPosition());
    return result;
}

// The picture is kept: the left columns (or the top rows) that fit the ratio stay.
void CImage::CropToAspect(float ratio)
{
    // Worked: a 100 x 50 image has current 0.5. Ratio 1 cuts the width to 50 and keeps the left 50
    // columns; ratio 0.25 cuts the height to 25 and keeps the top rows.
    const float current = float(mHeight) / float(mWidth);
    if (ratio > current)
    {
        const uint32_t width = ClampImageSize(TruncateSize(double(mWidth) * double(current / ratio)));
        // Crop is used here because SetWidth would clear the picture; SetHeight keeps the top rows
        // on its own.
        if (width != mWidth)
            *this = Crop(CRect(0, 0, width, mHeight));
    }
    else if (ratio < current)
    {
        SetHeight(ClampImageSize(TruncateSize(double(mHeight) * double(ratio / current))));
    }
}

void CImage::SetAlphaFromMask(int32_t x, int32_t y, const CImage& mask)
{
    for (uint32_t j = 0; j < mask.mHeight; ++j)
    {
        for (uint32_t i = 0; i < mask.mWidth; ++i)
        {
            const int64_t px = int64_t(x) + i;
            const int64_t py = int64_t(y) + j;
            // Mask pixels that land outside this image are skipped.
            if (Inside(px, py))
                mPixels[Index(uint32_t(px), uint32_t(py))].SetAlphaFloat(
                    mask.mPixels[mask.Index(i, j)].GetBrightness());
        }
    }
}

CImage CImage::ToMask(const CColour8& c1, const CColour8& c2) const
{
    CImage result(mWidth, mHeight);
    const CColour8 black;
    // Pixels equal to a default CColour8, opaque black, become c2.
    for (size_t n = 0; n < mPixels.size(); ++n)
        result.mPixels[n] = mPixels[n] == black ? c2 : c1;
    return result;
}

void CImage::ScaleFrom(const CImage& source, bool smooth)
{
    const uint32_t sw = source.mWidth, sh = source.mHeight;
    const uint32_t dw = mWidth, dh = mHeight;
    // Equal sizes copy the source whole, flag included, and the assignment resets the pen.
    if (sw == dw && sh == dh)
    {
        *this = source;
        return;
    }
    if (&source == this)
    {
        const CImage copy(source);
        ScaleFrom(copy, smooth);
        return;
    }
    for (uint32_t y = 0; y < dh; ++y)
    {
        // A target of one row or column samples the source's first one.
        float fy = 0.0f;
        // The source's first and last rows map onto the target's: with sh 3 and dh 5, y = 1 gives
        // 0.5 and y = 2 gives 1.0.
        if (sh == dh)
            fy = float(y);
        else if (dh > 1)
            fy = float((sh - 1) * y) / float(dh - 1);
        for (uint32_t x = 0; x < dw; ++x)
        {
            if (!smooth)
            {
                // Nearest picks sw * x / dw rounded down: with sw 3 and dw 5, x = 0 .. 4 read
                // columns 0, 0, 1, 1 and 2. fy is not used on this path.
                mPixels[Index(x, y)] = source.GetPixel((sw * x) / dw, (sh * y) / dh);
                continue;
            }
            const float fx = dw > 1 ? float((sw - 1) * x) / float(dw - 1) : 0.0f;
            mPixels[Index(x, y)] = source.Sample(fx, fy);
        }
    }
}

CColour8 CImage::Sample(float x, float y) const
{
    // floor and ceil give the neighbours; at a whole coordinate they coincide and the fraction is
    // 0. Worked: x = 1.25 blends columns 1 and 2 with fraction 0.25.
    const int64_t x0 = SampleCoordinate(std::floor(double(x)));
    const int64_t x1 = SampleCoordinate(std::ceil(double(x)));
    const int64_t y0 = SampleCoordinate(std::floor(double(y)));
    const int64_t y1 = SampleCoordinate(std::ceil(double(y)));
    auto at = [this](int64_t px, int64_t py) {
        // Neighbours outside the image count as opaque black in the blend.
        return Inside(px, py) ? mPixels[Index(uint32_t(px), uint32_t(py))] : CColour8();
    };
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    const CColour8 top = at(x0, y0).Blend(at(x1, y0), fx);
    const CColour8 bottom = at(x0, y1).Blend(at(x1, y1), fx);
    return top.Blend(bottom, fy);
}

void CImage::Rotate(int32_t degrees)
{
    if (degrees == 0)
        return;
    const uint32_t w = mWidth, h = mHeight;
    if (degrees == 180)
    {
        // A half turn keeps the size, and each pixel reads from its mirror through the centre.
        CImage turned(w, h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                turned.mPixels[turned.Index(x, y)] = mPixels[Index(w - 1 - x, h - 1 - y)];
        *this = std::move(turned);
        return;
    }
    // Quarter turns swap the sides. Worked for 90 on a 3 x 2 image: old (0, 0) goes to new (1, 0),
    // the top-right of the 2 x 3 result.
    CImage turned(h, w);
    for (uint32_t y = 0; y < h; ++y)
    {
        for (uint32_t x = 0; x < w; ++x)
        {
            // Clockwise: old (x, y) goes to new (h - 1 - y, x); counter-clockwise to (y, w - 1 - x).
            if (degrees == 90)
                turned.mPixels[turned.Index(h - 1 - y, x)] = mPixels[Index(x, y)];
            else
                turned.mPixels[turned.Index(y, w - 1 - x)] = mPixels[Index(x, y)];
        }
    }
    *this = std::move(turned);
    mFlag = false;
}

void CImage::Mix(const CImage& a, const CImage& b, float factor)
{
    // Outside 0 .. 1 the whole of a or b is copied, taking its size and flag; between those, the
    // result keeps this image's size.
    if (factor <= 0.0f)
    {
        *this = a;
        return;
    }
    if (factor >= 1.0f)
    {
        *this = b;
        return;
    }
    CImage result(mWidth, mHeight);
    for (uint32_t y = 0; y < mHeight; ++y)
        for (uint32_t x = 0; x < mWidth; ++x)
            result.mPixels[result.Index(x, y)] = a.GetPixel(x, y).Blend(b.GetPixel(x, y), factor);
    // Only the pixels are swapped in; size, pen and flag stay.
    mPixels.swap(result.mPixels);
}

void CImage::ToText(std::string& text) const
{
    char buffer[32];
    // Worked: a 1 x 1 image with red 255, green 0 and blue 0 gives "1 1 0000FF  END", since blue
    // comes first in each token.
    std::snprintf(buffer, sizeof(buffer), "%i %i ", int(mWidth), int(mHeight));
    text += buffer;
    // Seven bytes per "BBGGRR " token, plus four for " END".
    text.reserve(text.size() + mPixels.size() * 7 + 4);
    for (const CColour8& pixel : mPixels)
    {
        std::snprintf(buffer, sizeof(buffer), "%02X%02X%02X ", unsigned(pixel.GetBlue()),
            unsigned(pixel.GetGreen()), unsigned(pixel.GetRed()));
        text += buffer;
    }
    text += " END";
}

namespace {

// Hands out the blank-separated tokens of a text form; the last one runs to the end.
class CTextFormReader
{
public:
    // Holds a reference, so the text must outlive the reader.
    explicit CTextFormReader(const std::string& text) : mText(text), mPosition(0) {}

    bool Next(std::string& token)
    {
        // A position past the end marks the reader as exhausted once the last token has been
        // handed out.
        if (mPosition > mText.size())
            return false;
        const std::string::size_type blank = mText.find(' ', mPosition);
        if (blank == std::string::npos)
        {
            // The last token runs to the end: "1 1 0000FF  END" splits into "1", "1", "0000FF", an
            // empty token and "END".
            token = mText.substr(mPosition);
            mPosition = mText.size() + 1;
        }
        else
        {
            token = mText.substr(mPosition, blank - mPosition);
            mPosition = blank + 1;
        }
        return true;
    }

    // Bytes not yet handed out.
    std::string::size_type Remaining() const { return mPosition < mText.size() ? mText.size() - mPosition : 0; }

private:
    const std::string& mText;
    std::string::size_type mPosition;
};

// A whole token read as "%i" would read it (decimal, 0x hexadecimal, leading 0 octal).
bool ReadSize(const std::string& token, uint32_t& value)
{
    if (token.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 reads "010" as 8 and "0x10" as 16, and a sign is accepted.
    const long number = std::strtol(token.c_str(), &end, 0);
    // Trailing characters, an out-of-range number or a value outside int32 fail. The rest is
    // clamped, so "0" reads as 1 and "9000" as gMaxImageSize.
    if (*end != '\0' || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = ClampImageSize(static_cast<uint32_t>(static_cast<int32_t>(number)));
    return true;
}

// One to six hexadecimal digits.
bool ReadPixel(const std::string& token, CColour8& pixel)
{
    // More than six digits fail.
    if (token.empty() || token.size() > 6)
        return false;
    uint32_t value = 0;
    for (char c : token)
    {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = value * 16 + uint32_t(digit);
    }
    // The last two digits form the low byte, which becomes the first channel, the one ToText
    // writes last; "FF" alone sets it to 255 and the other two to 0. Alpha is always 255.
    pixel = CColour8(value & 0xFFu, (value >> 8) & 0xFFu, (value >> 16) & 0xFFu, 255u);
    return true;
}

} // namespace

bool CImage::FromText(const std::string& text)
{
    CTextFormReader reader(text);
    std::string token;
    uint32_t width = 0, height = 0;
    if (!reader.Next(token) || !ReadSize(token, width))
        return false;
    if (!reader.Next(token) || !ReadSize(token, height))
        return false;
    // Each pixel takes a digit and all but the last a blank: a text too short for the size fails
    // here, before a picture of that size is made.
    if (reader.Remaining() < 2 * uint64_t(width) * height - 1)
        return false;
    // The picture is built apart from this one, so any failure below leaves this image unchanged.
    // A 2 x 2 form needs at least 7 bytes after the sizes, as in "0 0 0 0".
    CImage result(width, height);
    for (CColour8& pixel : result.mPixels)
    {
        if (!reader.Next(token) || !ReadPixel(token, pixel))
            return false;
    }
    // Only the pixels and size change; the pen and flag stay. Tokens after the last pixel, such as
    // the empty one and "END", are not read.
    mPixels.swap(result.mPixels);
    mWidth = width;
    mHeight = height;
    return true;
}

bool CImage::Pack(std::vector<uint8_t>& bytes) const
{
    // The packed form holds each side in one byte.
    if (mWidth > kPackMaxSide || mHeight > kPackMaxSide)
        return false;
    // Three bytes per pixel in red, green, blue order; alpha is dropped.
    CLzw::TBytes input;
    for (const CColour8& pixel : mPixels)
    {
        input.push_back(pixel.GetRed());
        input.push_back(pixel.GetGreen());
        input.push_back(pixel.GetBlue());
    }
    CLzw::TBytes output;
    CLzw codec;
    // A failing encoder returns before anything is appended.
    if (!codec.Encode(input, output, kPackCodeWidth))
        return false;
    bytes.push_back(uint8_t(kPackVersion));
    bytes.push_back(uint8_t(mWidth));
    bytes.push_back(uint8_t(mHeight));
    bytes.push_back(uint8_t(kPackCodeWidth));
    bytes.insert(bytes.end(), output.begin(), output.end());
    return true;
}

bool CImage::Unpack(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return false;
    // A side byte of 0 becomes 1 through clamping.
    const uint32_t width = ClampImageSize(bytes[1]);
    const uint32_t height = ClampImageSize(bytes[2]);
    const unsigned codeWidth = bytes[3];
    CLzw::TBytes input(bytes.begin() + 4, bytes.end());
    CLzw::TBytes output;
    CLzw codec;
    // Only the pixels' bytes are kept: a few codes can stand for far more.
    if (!codec.Decode(input, output, codeWidth, size_t(width) * height * 3))
        return false;
    CImage result(width, height);
    // Fewer decoded bytes than the size needs fails, leaving the image unchanged.
    if (output.size() < result.mPixels.size() * 3)
        return false;
    size_t n = 0;
    for (CColour8& pixel : result.mPixels)
    {
        pixel = CColour8(output[n], output[n + 1], output[n + 2], 255u);
        n += 3;
    }
    mPixels.swap(result.mPixels);
    mWidth = width;
    mHeight = height;
    return true;
}

bool CImage::SavePng(const std::string& path) const
{
    gdImagePtr picture = gdImageCreateTrueColor(int(mWidth), int(mHeight));
    // A failed creation is logged, and nothing is written.
    if (!picture)
    {
        LogImageHandler("Could not create a picture to save \"" + path + "\"");
        return false;
    }
    for (uint32_t y = 0; y < mHeight; ++y)
    {
        for (uint32_t x = 0; x < mWidth; ++x)
        {
            const CColour8& pixel = mPixels[Index(x, y)];
            // GD's true-colour value is red * 65536 + green * 256 + blue; zero alpha bits mean
            // opaque to GD, so the image's alpha is not carried over.
            gdImageSetPixel(picture, int(x), int(y),
                int(pixel.GetRed()) * 65536 + int(pixel.GetGreen()) * 256 + int(pixel.GetBlue()));
        }
    }
    // Encode in memory first, so a failing encoder leaves no file behind.
    int size = 0;
    void* png = gdImagePngPtr(picture, &size);
    // The picture is destroyed as soon as it is encoded, and the PNG buffer is freed with gdFree
    // on every later path.
    gdImageDestroy(picture);
    if (!png || size <= 0)
    {
        if (png)
            gdFree(png);
        LogImageHandler("Could not encode PNG for \"" + path + "\"");
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        gdFree(png);
        // errno is read right after fopen fails, before another call can change it.
        LogImageHandler("Could not open \"" + path + "\" for writing: " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png, 1, size_t(size), file) == size_t(size);
    // The file is closed even when writing fell short, and a failed close counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    gdFree(png);
    if (!written || !closed)
    {
        // The partial file is removed, so no truncated PNG is left behind.
        std::remove(path.c_str());
        LogImageHandler("Could not write \"" + path + "\"");
        return false;
    }
    return true;
}
