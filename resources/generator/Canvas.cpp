// An RGBA drawing surface for the resource generator: anti-aliased shapes by supersampling, saved as 32-bit RGBA PNG.
#include "resources/generator/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gd.h>

namespace
{
// Sixteen sample points per pixel, so a hard-edged shape's coverage comes in steps of 1/16.
constexpr int kSamples = 4;  // per axis

// Rounds to the nearest integer, then clamps to 0..255; for example 255.6 gives 256 and then 255,
// and -0.4 gives 0.
int ToByte(float value)
{
    const int rounded = static_cast<int>(std::lround(value));
    return std::min(255, std::max(0, rounded));
}

// GD's alpha: 0 opaque .. 127 transparent; its PNG writer turns a into
// 255 - ((a << 1) + (a >> 6)). Picks the a whose written alpha is nearest.
int ToGdAlpha(int alpha)
{
    int best = 0;
    // Starts above any possible error, which is at most 255, so a = 0 is always taken first. Ties
    // keep the smaller, more opaque a.
    int bestError = 1000;
    // For example, alpha 128: a = 63 writes 129 (error 1) and a = 64 writes 126 (error 2), so 63
    // is chosen.
    for (int a = 0; a <= gdAlphaTransparent; ++a)
    {
        const int written = 255 - ((a << 1) + (a >> 6));
        const int error = std::abs(written - alpha);
        if (error < bestError)
        {
            best = a;
            bestError = error;
        }
    }
    return best;
}
}  // namespace

TRgba Rgba(float r, float g, float b, float a)
{
    TRgba colour;
    colour.r = r;
    colour.g = g;
    colour.b = b;
    colour.a = a;
    return colour;
}

TRgba Mix(const TRgba& a, const TRgba& b, float t)
{
    // t is not clamped, so values outside 0..1 extrapolate beyond a or b.
    return Rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// Pixels start as TRgba's defaults, transparent black, and the count is computed in size_t.
CCanvas::CCanvas(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height) {}

// Samples fall at offsets 0.125, 0.375, 0.625 and 0.875 in each axis. For example, 4 of 16 samples
// opaque red and the rest transparent give red at alpha 0.25, not a darkened red.
TRgba CCanvas::Sample(const TShader& shader, int x, int y) const
{
    // Colours are averaged weighted by alpha, so a shape's edge keeps its colour.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    for (int j = 0; j < kSamples; ++j)
    {
        for (int i = 0; i < kSamples; ++i)
        {
            const TRgba s = shader(x + (i + 0.5f) / kSamples, y + (j + 0.5f) / kSamples);
            r += s.r * s.a;
            g += s.g * s.a;
            b += s.b * s.a;
            a += s.a;
        }
    }
    if (a <= 0.0f)
        return Rgba(0, 0, 0, 0);
    return Rgba(r / a, g / a, b / a, a / (kSamples * kSamples));
}

// Overwrites every pixel; whatever was there before is not kept.
void CCanvas::Paint(const TShader& shader)
{
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            mPixels[size_t(x) + size_t(y) * mWidth] = Sample(shader, x, y);
}

// Straight (not premultiplied) source-over. For example, s.a = 0.5 over d.a = 1 gives a = 1 and
// keep = 0.5, an even mix. The a <= 0 test avoids dividing by zero where both layers are empty.
void CCanvas::PaintOver(const TShader& shader)
{
    for (int y = 0; y < mHeight; ++y)
    {
        for (int x = 0; x < mWidth; ++x)
        {
            TRgba& d = mPixels[size_t(x) + size_t(y) * mWidth];
            const TRgba s = Sample(shader, x, y);
            const float a = s.a + d.a * (1.0f - s.a);
            if (a <= 0.0f)
            {
                d = Rgba(0, 0, 0, 0);
                continue;
            }
            const float keep = d.a * (1.0f - s.a);
            d = Rgba((s.r * s.a + d.r * keep) / a, (s.g * s.a + d.g * keep) / a, (s.b * s.a + d.b * keep) / a, a);
        }
    }
}

bool CCanvas::SavePng(const std::string& path) const
{
    gdImagePtr image = gdImageCreateTrueColor(mWidth, mHeight);
    if (!image)
    {
        std::fprintf(stderr, "Could not create an image for \"%s\"\n", path.c_str());
        return false;
    }
    // With blending off, gdImageSetPixel stores the given alpha instead of blending it against the
    // existing pixel, and gdImageSaveAlpha makes the PNG writer keep that channel.
    gdImageAlphaBlending(image, 0);
    gdImageSaveAlpha(image, 1);
    for (int y = 0; y < mHeight; ++y)
    {
        for (int x = 0; x < mWidth; ++x)
        {
            const TRgba& p = At(x, y);
            const int alpha = ToByte(p.a * 255.0f);
            // A fully transparent pixel carries no colour.
            const int colour = alpha == 0 ? gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent)
                                          : gdTrueColorAlpha(ToByte(p.r), ToByte(p.g), ToByte(p.b), ToGdAlpha(alpha));
            gdImageSetPixel(image, x, y, colour);
        }
    }
    int size = 0;
    void* data = gdImagePngPtr(image, &size);
    // The encoded PNG is its own buffer, so the image can go before the buffer is checked; the
    // buffer is released with gdFree on every path.
    gdImageDestroy(image);
    if (!data || size <= 0)
    {
        std::fprintf(stderr, "Could not encode \"%s\"\n", path.c_str());
        gdFree(data);
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(data, 1, size_t(size), file) == size_t(size);
    if (file && std::fclose(file) != 0)
        written = false;
    gdFree(data);
    if (!written)
        std::fprintf(stderr, "Could not write \"%s\"\n", path.c_str());
    return written;
}

// Clamping the point onto the inner rectangle finds the nearest arc centre. For example, with a
// 0..10 square and radius 2, (0.5, 0.5) gives 2 - 2.12 = -0.12, outside the cut corner, while (5,
// 0.5) gives dx = 0 and an edge depth of 0.5.
float RoundedRectDepth(float x, float y, float left, float top, float right, float bottom, float radius)
{
    // Distance from the inner rectangle the corner arcs are centred on.
    const float cx = std::max(left + radius, std::min(x, right - radius));
    const float cy = std::max(top + radius, std::min(y, bottom - radius));
    const float dx = x - cx;
    const float dy = y - cy;
    if ((dx != 0.0f) && (dy != 0.0f))
        return radius - std::sqrt(dx * dx + dy * dy);
    // Beside a straight edge (or inside the inner rectangle).
    const float edge = std::min(std::min(x - left, right - x), std::min(y - top, bottom - y));
    return edge;
}

// Each d is the cross product that tells which side of one edge the point lies on. The point is
// outside only when signs differ, and a zero agrees with either sign, so points on an edge or a
// vertex count as inside.
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy)
{
    const float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}
