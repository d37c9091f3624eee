// The program's in-memory RGBA picture: construction, pixels, pen drawing and whole-image colour operations.
#include "shared/resources/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// floor(value + 0.5) as a whole number, or false when it lies far outside any image
// (no undefined float-to-integer conversion).
bool RoundToCoordinate(double value, int64_t& out)
{
    // Rounds half up, so 2.5 gives 3 and -2.5 gives -2. A bound of 2^32 either way lies far beyond
    // any coordinate an image can have, and not-a-number fails the test because every comparison
    // with it is false.
    const double rounded = std::floor(value + 0.5);
    if (!(rounded > -4294967296.0 && rounded < 4294967296.0))
        return false;
    out = static_cast<int64_t>(rounded);
    return true;
}

// Loop bounds [from, to) of a signed range clipped to 0 .. limit.
void ClipRange(int64_t from, int64_t to, uint32_t limit, int64_t& first, int64_t& end)
{
    // When from is not below to after clipping, end is at most first, so loops over the range run
    // zero times.
    first = std::max<int64_t>(from, 0);
    end = std::min<int64_t>(to, limit);
}

} // namespace

// A size of 0 becomes 1 and 6000 becomes gMaxImageSize, so every image has at least one pixel.
uint32_t ClampImageSize(uint32_t size)
{
    if (size == 0)
        return 1;
    return size > uint32_t(gMaxImageSize) ? uint32_t(gMaxImageSize) : size;
}

CImage::CImage() : CImage(10, 10) {}

// Both sides are clamped before the vector is sized, so mPixels holds exactly width * height
// opaque-black pixels.
CImage::CImage(uint32_t width, uint32_t height)
    : mWidth(ClampImageSize(width)), mHeight(ClampImageSize(height)), mPenX(0), mPenY(0), mFlag(false)
{
    mPixels.assign(size_t(mWidth) * mHeight, CColour8());
}

CImage::CImage(const CRect& rectangle) : CImage(rectangle.GetWidth(), rectangle.GetHeight()) {}

// The pen is not copied; the copy starts at (0, 0).
CImage::CImage(const CImage& other)
    : mPixels(other.mPixels), mWidth(other.mWidth), mHeight(other.mHeight), mPenX(0), mPenY(0),
      mFlag(other.mFlag)
{
}

// The moved-from image stays a valid 1 x 1 picture.
CImage::CImage(CImage&& other) noexcept
    : mPixels(std::move(other.mPixels)), mWidth(other.mWidth), mHeight(other.mHeight), mPenX(0),
      mPenY(0), mFlag(other.mFlag)
{
    // Restoring one pixel keeps the moved-from image's size and pixel count in step, so its reads
    // and writes stay in range.
    other.mPixels.assign(1, CColour8());
    other.mWidth = 1;
    other.mHeight = 1;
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
    // The pen resets even on self-assignment.
    mPenX = 0;
    mPenY = 0;
    return *this;
}

CImage& CImage::operator=(CImage&& other) noexcept
{
    if (this != &other)
    {
        // Swapping hands this image's old pixels, with their matching size, to the other image, so
        // it stays a consistent picture; its pen and flag are left as they were.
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

void CImage::Resize(uint32_t width, uint32_t height)
{
    mWidth = ClampImageSize(width);
    mHeight = ClampImageSize(height);
    mPixels.assign(size_t(mWidth) * mHeight, CColour8());
}

void CImage::SetWidth(uint32_t width)
{
    width = ClampImageSize(width);
    // An unchanged width returns early and keeps the picture. Any other width goes through Resize
    // and clears it, since each old row would straddle the new row boundaries.
    if (width == mWidth)
        return;
    Resize(width, mHeight);
}

void CImage::SetHeight(uint32_t height)
{
    // For a 4 x 3 image set to height 5, rows 0 to 2 stay and rows 3 and 4 are added as opaque
    // black.
    height = ClampImageSize(height);
    if (height == mHeight)
        return;
    // Rows are stored one after the other, so the rows that remain stay in place.
    mPixels.resize(size_t(mWidth) * height, CColour8());
    mHeight = height;
}

CPoint CImage::GetCentre() const
{
    // Integer halves: 5 x 4 gives (2, 2).
    return CPoint(int32_t(mWidth / 2), int32_t(mHeight / 2));
}

CColour8 CImage::GetPixel(uint32_t x, uint32_t y) const
{
    if (x >= mWidth || y >= mHeight)
        return CColour8();
    return mPixels[Index(x, y)];
}

void CImage::SetPixel(uint32_t x, uint32_t y, const CColour8& colour)
{
    if (x < mWidth && y < mHeight)
        mPixels[Index(x, y)] = colour;
}

void CImage::MoveTo(int32_t x, int32_t y)
{
    mPenX = x;
    mPenY = y;
}

// One pixel per step along the longer axis, the other coordinate from the line's
// equation rounded half up. Steps outside the image are skipped without being
// walked, so a line with far-away ends costs no more than one across the image.
void CImage::DrawLine(const CPoint& from, const CPoint& to, const CColour8& colour)
{
    const int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
    // The start pixel is plotted here because the stepping loop begins one step past it.
    if (Inside(x0, y0))
        SetPixel(uint32_t(x0), uint32_t(y0), colour);
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    // Ties step along y, so a 45-degree line takes the y branch. A single point has dx and dy both
    // 0 and returns after the start pixel.
    const bool alongX = std::llabs(dx) > std::llabs(dy);
    if (!alongX && dy == 0)
        return;
    // Along x: the stepped coordinate is x and the computed one y; along y the reverse.
    const int64_t s0 = alongX ? x0 : y0;
    const int64_t s1 = alongX ? x1 : y1;
    const int64_t c0 = alongX ? y0 : x0;
    const int64_t ds = alongX ? dx : dy;
    const int64_t dc = alongX ? dy : dx;
    // Worked: (0, 0) to (4, 2) steps along x with slope 0.5 and intercept 0, giving y values 0.5,
    // 1, 1.5 and 2, which round to 1, 1, 2 and 2: pixels (1, 1), (2, 1), (3, 2), (4, 2).
    const float slope = float(dc) / float(ds);
    const float intercept = float(c0) - float(dc) / float(ds) * float(s0);
    const uint32_t limit = alongX ? mWidth : mHeight;

    // The steps s0 + step .. s1, clipped to the image's extent on that axis.
    int64_t low, high;
    // A backward line walks the same steps in ascending order, from s1 up to one short of s0, so
    // the set of pixels does not depend on the direction.
    if (ds > 0)
    {
        low = s0 + 1;
        high = s1;
    }
    else
    {
        low = s1;
        high = s0 - 1;
    }
    low = std::max<int64_t>(low, 0);
    // Only the stepped coordinate is clipped here; the computed one is checked per pixel with
    // Inside.
    high = std::min<int64_t>(high, int64_t(limit) - 1);
    for (int64_t s = low; s <= high; ++s)
    {
        int64_t c;
        // A computed coordinate too far out to round is skipped, not converted.
        if (!RoundToCoordinate(double(slope * float(s) + intercept), c))
            continue;
        if (alongX)
        {
            if (Inside(s, c))
                SetPixel(uint32_t(s), uint32_t(c), colour);
        }
        else if (Inside(c, s))
        {
            SetPixel(uint32_t(c), uint32_t(s), colour);
        }
    }
}

void CImage::LineTo(int32_t x, int32_t y, const CColour8& colour)
{
    // The pen moves to (x, y) even when no part of the line was inside.
    DrawLine(CPoint(mPenX, mPenY), CPoint(x, y), colour);
    mPenX = x;
    mPenY = y;
}

void CImage::DrawRect(const CColour8& colour, const CRect& rectangle)
{
    const int32_t x = rectangle.GetX();
    const int32_t y = rectangle.GetY();
    const int32_t right = rectangle.GetRight();
    const int32_t bottom = rectangle.GetBottom();
    MoveTo(x, y);
    // Right and bottom are exclusive, so the outline runs through columns x .. right - 1 and rows
    // y .. bottom - 1. Subtracting in unsigned arithmetic wraps instead of overflowing when an
    // edge is INT32_MIN. The pen ends back at (x, y).
    LineTo(int32_t(uint32_t(right) - 1u), y, colour);
    LineTo(int32_t(uint32_t(right) - 1u), int32_t(uint32_t(bottom) - 1u), colour);
    LineTo(x, int32_t(uint32_t(bottom) - 1u), colour);
    LineTo(x, y, colour);
}

void CImage::FillRect(const CColour8& colour, const CRect& rectangle)
{
    const int32_t x = rectangle.GetX();
    const int32_t y = rectangle.GetY();
    const int32_t right = rectangle.GetRight();
    const int32_t bottom = rectangle.GetBottom();
    // An empty or inverted height draws nothing and leaves the pen where it was.
    if (y >= bottom)
        return;
    // Rows outside the image draw nothing, so only those inside are walked.
    int64_t first, end;
    ClipRange(y, bottom, mHeight, first, end);
    const int32_t last = int32_t(uint32_t(right) - 1u);
    for (int64_t row = first; row < end; ++row)
    {
        MoveTo(x, int32_t(row));
        LineTo(last, int32_t(row), colour);
    }
    // The pen ends at the bottom-right pixel whether or not any row was inside the image, as if
    // every row had been drawn.
    MoveTo(last, bottom - 1);
}

void CImage::DrawCircle(int32_t centreX, int32_t centreY, int32_t radius, const CColour8& colour)
{
    const int64_t cx = centreX, cy = centreY;
    // Each point is clipped, so any part of the circle outside the image is dropped.
    auto plot = [&](int64_t px, int64_t py) {
        if (Inside(px, py))
            SetPixel(uint32_t(px), uint32_t(py), colour);
    };
    auto plotPoints = [&](int64_t i, int64_t j) {
        // One octant point is mirrored: on an axis (i == 0) to four points, on a diagonal (i == j)
        // to four, otherwise to eight. The case i > j, which the last step can reach, plots
        // nothing.
        if (i == 0)
        {
            plot(cx, cy + j);
            plot(cx, cy - j);
            plot(cx + j, cy);
            plot(cx - j, cy);
        }
        else if (i == j)
        {
            plot(cx + i, cy + i);
            plot(cx - i, cy + i);
            plot(cx + i, cy - i);
            plot(cx - i, cy - i);
        }
        else if (i < j)
        {
            plot(cx + i, cy + j);
            plot(cx - i, cy + j);
            plot(cx + i, cy - j);
            plot(cx - i, cy - j);
            plot(cx + j, cy + i);
            plot(cx - j, cy + i);
            plot(cx + j, cy - i);
            plot(cx - j, cy - i);
        }
    };
    const int64_t r = radius;
    // A radius of 0 plots the centre four times and returns; a negative radius plots four axis
    // points at distance -radius and returns.
    plotPoints(0, r);
    if (r <= 0)
        return;
    // Integer division truncates toward zero. For r = 5, p starts at -3 and the loop visits (1,
    // 5), (2, 4) and (3, 4), then (4, 3), which plots nothing, and stops.
    int64_t p = (5 - 4 * r) / 4;
    int64_t i = 0;
    int64_t j = r;
    do
    {
        ++i;
        if (p < 0)
        {
            p += 2 * i + 1;
        }
        else
        {
            --j;
            p += 2 * (i - j) + 1;
        }
        plotPoints(i, j);
    } while (j > i);
}

// Scanline fill with an explicit stack of seeds: the region may cover the whole
// image, which recursion could not survive.
void CImage::FloodFill(int32_t x, int32_t y, const CColour8& colour)
{
    if (!Inside(x, y))
        return;
    const CColour8 old = mPixels[Index(uint32_t(x), uint32_t(y))];
    // Filling with the start colour returns at once: otherwise the filled pixels would still match
    // the old colour and be seeded again without end.
    if (old == colour)
        return;
    std::vector<std::pair<uint32_t, uint32_t>> seeds;
    seeds.emplace_back(uint32_t(x), uint32_t(y));
    while (!seeds.empty())
    {
        const auto seed = seeds.back();
        seeds.pop_back();
        const uint32_t row = seed.second;
        // A seed may have been filled through another run after it was pushed, so it is checked
        // when popped.
        if (mPixels[Index(seed.first, row)] != old)
            continue;
        // The run is widened left and right while pixels keep the old colour, then painted in one
        // pass.
        uint32_t left = seed.first;
        while (left > 0 && mPixels[Index(left - 1, row)] == old)
            --left;
        uint32_t right = seed.first;
        while (right + 1 < mWidth && mPixels[Index(right + 1, row)] == old)
            ++right;
        for (uint32_t i = left; i <= right; ++i)
            mPixels[Index(i, row)] = colour;
        // One seed per run of the old colour in the rows above and below.
        for (int neighbour = -1; neighbour <= 1; neighbour += 2)
        {
            if ((neighbour < 0 && row == 0) || (neighbour > 0 && row + 1 >= mHeight))
                continue;
            const uint32_t next = neighbour < 0 ? row - 1 : row + 1;
            bool inRun = false;
            for (uint32_t i = left; i <= right; ++i)
            {
                const bool match = mPixels[Index(i, next)] == old;
                // Only the first pixel of each matching run is pushed: old, old, other, old above
                // the span yields two seeds.
                if (match && !inRun)
                    seeds.emplace_back(i, next);
                inRun = match;
            }
        }
    }
}

void CImage::Fill(const CColour8& colour, bool keepAlpha)
{
    for (CColour8& pixel : mPixels)
    {
        // With keepAlpha only the colour channels change, through SetRgb.
        if (keepAlpha)
            pixel.SetRgb(colour);
        else
            pixel = colour;
    }
}

void CImage::SetAlpha(float factor)
{
    // The low eight bits of factor * 255 truncated; far-out factors saturate
    // before the conversion and not-a-number counts as 0.
    const double product = double(factor) * 255.0;
    int64_t whole = 0;
    if (product >= 9.2e18)
        whole = std::numeric_limits<int64_t>::max();
    else if (product <= -9.2e18)
        whole = std::numeric_limits<int64_t>::min();
    else if (product == product)
        whole = static_cast<int64_t>(product);
    // Worked: factor 1 gives 255, and 2 gives 510, whose low byte is 254. Factor -0.01 gives
    // -2.55, truncated to -2, whose low byte is also 254.
    const uint8_t alpha = static_cast<uint8_t>(uint64_t(whole) & 0xFFu);
    for (CColour8& pixel : mPixels)
        pixel.SetAlpha(alpha);
}

void CImage::ScaleAlpha(float factor)
{
    // Non-positive factors set every alpha to 0; factors of 1 or more, and not-a-number, change
    // nothing.
    if (factor <= 0.0f)
    {
        SetAlpha(0.0f);
        return;
    }
    if (factor < 1.0f)
    {
        for (CColour8& pixel : mPixels)
            pixel.FadeAlpha(factor);
    }
}

void CImage::FadeAlpha(float factor, const CRect& rectangle)
{
    // A factor of 1 or more leaves the rectangle unchanged.
    if (factor >= 1.0f)
        return;
    int64_t firstX, endX, firstY, endY;
    // The far edges are summed in 64 bits, so x + width cannot overflow; the range is then clipped
    // to the image.
    ClipRange(rectangle.GetX(), int64_t(rectangle.GetX()) + rectangle.GetWidth(), mWidth, firstX, endX);
    ClipRange(rectangle.GetY(), int64_t(rectangle.GetY()) + rectangle.GetHeight(), mHeight, firstY, endY);
    for (int64_t y = firstY; y < endY; ++y)
        for (int64_t x = firstX; x < endX; ++x)
            mPixels[Index(uint32_t(x), uint32_t(y))].FadeAlpha(factor);
}

void CImage::ScaleBrightness(float factor)
{
    if (factor <= 0.0f)
    {
        // Non-positive factors turn every pixel opaque black, alpha included; factors of 1 or
        // more, and not-a-number, change nothing.
        Fill(CColour8(), false);
        return;
    }
    if (factor < 1.0f)
    {
        for (CColour8& pixel : mPixels)
            pixel = pixel * factor;
    }
}

void CImage::SwapColours(const CColour8& a, const CColour8& b, const CRect& rectangle)
{
    int64_t firstX, endX, firstY, endY;
    // Every pixel inside the clipped rectangle is rewritten; pixels outside it are untouched.
    ClipRange(rectangle.GetX(), rectangle.GetRight(), mWidth, firstX, endX);
    ClipRange(rectangle.GetY(), rectangle.GetBottom(), mHeight, firstY, endY);
    for (int64_t y = firstY; y < endY; ++y)
    {
        for (int64_t x = firstX; x < endX; ++x)
        {
            CColour8& pixel = mPixels[Index(uint32_t(x), uint32_t(y))];
            pixel = pixel == a ? b : a;
        }
    }
}

void CImage::SwapColours(const CColour8& a, const CColour8& b)
{
    // The whole image as a rectangle holds it: sides stop at CRect::kMaxSize.
    CRect whole;
    whole.SetWidth(mWidth);
    whole.SetHeight(mHeight);
    SwapColours(a, b, whole);
}

bool CImage::operator!=(const CImage& other) const
{
    // Sizes are compared first, so a 2 x 3 and a 3 x 2 image with the same pixel sequence still
    // differ.
    return mWidth != other.mWidth || mHeight != other.mHeight || mPixels != other.mPixels;
}

bool CImage::operator==(const CImage& other) const
{
    return !(*this != other);
}
