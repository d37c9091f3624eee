// The program's in-memory RGBA picture: construction, pixels, pen drawing and whole-image colour operations.
#include "shared/resources/Image.h"

uint32_t ClampImageSize(uint32_t size)
{
    if (size == 0)
        return 1;
    return size > uint32_t(gMaxImageSize) ? uint32_t(gMaxImageSize) : size;
}

CImage::CImage() : CImage(10, 10) {}
CImage::CImage(uint32_t width, uint32_t height)
    : mWidth(ClampImageSize(width)), mHeight(ClampImageSize(height)), mPenX(0), mPenY(0), mFlag(false)
{
    mPixels.assign(size_t(mWidth) * mHeight, CColour8());
}
CImage::CImage(const CRect& rectangle) : CImage(rectangle.GetWidth(), rectangle.GetHeight()) {}
CImage::CImage(const CImage& other)
    : mPixels(other.mPixels), mWidth(other.mWidth), mHeight(other.mHeight), mPenX(0), mPenY(0),
      mFlag(other.mFlag)
{
}
CImage::CImage(CImage&& other) noexcept
    : mPixels(std::move(other.mPixels)), mWidth(other.mWidth), mHeight(other.mHeight), mPenX(0),
      mPenY(0), mFlag(other.mFlag)
{
    other.mPixels.assign(size_t(other.mWidth) * other.mHeight, CColour8());
}
CImage& CImage::operator=(const CImage& other)
{
    if (this != &other)
    {
        mPixels = other.mPixels;
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        mFlag = other.mFlag;
    }
    mPenX = 0;
    mPenY = 0;
    return *this;
}
CImage& CImage::operator=(CImage&& other) noexcept
{
    if (this != &other)
    {
        mPixels.swap(other.mPixels);
        std::swap(mWidth, other.mWidth);
        std::swap(mHeight, other.mHeight);
        mFlag = other.mFlag;
    }
    mPenX = 0;
    mPenY = 0;
    return *this;
}
CImage::~CImage() = default;
void CImage::SetWidth(uint32_t) {}
void CImage::SetHeight(uint32_t) {}
CPoint CImage::GetCentre() const { return CPoint(int32_t(mWidth / 2), int32_t(mHeight / 2)); }
CColour8 CImage::GetPixel(uint32_t x, uint32_t y) const
{
    return x < mWidth && y < mHeight ? mPixels[Index(x, y)] : CColour8();
}
void CImage::SetPixel(uint32_t x, uint32_t y, const CColour8& colour)
{
    if (x < mWidth && y < mHeight)
        mPixels[Index(x, y)] = colour;
}
void CImage::MoveTo(int32_t x, int32_t y) { mPenX = x; mPenY = y; }
void CImage::DrawLine(const CPoint&, const CPoint&, const CColour8&) {}
void CImage::LineTo(int32_t, int32_t, const CColour8&) {}
void CImage::DrawRect(const CColour8&, const CRect&) {}
void CImage::FillRect(const CColour8&, const CRect&) {}
void CImage::DrawCircle(int32_t, int32_t, int32_t, const CColour8&) {}
void CImage::FloodFill(int32_t, int32_t, const CColour8&) {}
void CImage::Fill(const CColour8&, bool) {}
void CImage::SetAlpha(float) {}
void CImage::ScaleAlpha(float) {}
void CImage::FadeAlpha(float, const CRect&) {}
void CImage::ScaleBrightness(float) {}
void CImage::SwapColours(const CColour8&, const CColour8&, const CRect&) {}
void CImage::SwapColours(const CColour8&, const CColour8&) {}
bool CImage::operator!=(const CImage& other) const
{
    return mWidth != other.mWidth || mHeight != other.mHeight || mPixels != other.mPixels;
}
bool CImage::operator==(const CImage& other) const { return !(*this != other); }
void CImage::Resize(uint32_t, uint32_t) {}
