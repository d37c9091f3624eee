// An RGBA drawing surface for the resource generator: anti-aliased shapes by supersampling, saved as 32-bit RGBA PNG.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Red, green and blue 0..255, alpha 0..1.
struct TRgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

TRgba Rgba(float r, float g, float b, float a = 1.0f);
// Linear mix of two colours, t = 0 gives a.
TRgba Mix(const TRgba& a, const TRgba& b, float t);

// A shader gives the colour at a point of the picture (pixel (x, y) covers x .. x + 1).
typedef std::function<TRgba(float x, float y)> TShader;

class CCanvas
{
public:
    CCanvas(int width, int height);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    const TRgba& At(int x, int y) const { return mPixels[size_t(x) + size_t(y) * mWidth]; }

    // Every pixel becomes the mean of the shader over 4 x 4 points inside it.
    void Paint(const TShader& shader);
    // The shader's mean laid over what is there (source over).
    void PaintOver(const TShader& shader);

    // Writes a colour-type-6 PNG (8 bits per channel). GD keeps alpha in 7 bits, so an
    // alpha is stored as the nearest one GD can hold; 0, 153, 165 and 255 are exact.
    // False, with a message on standard error, when the file cannot be written.
    bool SavePng(const std::string& path) const;

private:
    TRgba Sample(const TShader& shader, int x, int y) const;

    int mWidth;
    int mHeight;
    std::vector<TRgba> mPixels;
};

// Shape helpers: coverage of a point, 1 inside and 0 outside.
// Signed depth of a point inside a rounded rectangle: negative outside, the distance to
// the nearest edge inside.
float RoundedRectDepth(float x, float y, float left, float top, float right, float bottom, float radius);
// Inside the triangle (a, b, c), any winding.
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
