// The glyph page "device": the unit icons of the device list, in full colour.
#include <cmath>

#include "resources/generator/Canvas.h"
#include "resources/generator/Generator.h"

namespace
{
// name becomes the file stem; leds are the three status lights from left to right.
struct TDeviceLook
{
    const char* name;
    TRgba bodyTop;
    TRgba bodyBottom;
    TRgba border;
    TRgba leds[3];
    TRgba display;
};

// A hard inside/outside test; the smooth edges come from the canvas's 16 samples per pixel.
float Coverage(bool inside)
{
    return inside ? 1.0f : 0.0f;
}

// A rack-style controller seen from the front: body, status lights, a small display
// and four output ports.
bool WriteDevice(const std::string& folder, const TDeviceLook& look)
{
    CCanvas icon(32, 32);
    const float left = 2.0f, top = 6.0f, right = 30.0f, bottom = 26.0f;
    icon.Paint([&](float x, float y) {
        // Depth below 1 is the one-pixel border ring. The fill's gradient runs t = 0 at the top to
        // 1 at the bottom, so y = 16 gives t = 0.5.
        const float depth = RoundedRectDepth(x, y, left, top, right, bottom, 3.5f);
        if (depth < 0.0f)
            return Rgba(0, 0, 0, 0);
        if (depth < 1.0f)
            return look.border;
        return Mix(look.bodyTop, look.bodyBottom, (y - top) / (bottom - top));
    });
    // Status lights.
    for (int i = 0; i < 3; ++i)
    {
        // Light centres fall at x = 7, 11.5 and 16, each with radius 1.8.
        const float cx = 7.0f + 4.5f * i, cy = 12.0f;
        const TRgba led = look.leds[i];
        // Each layer captures its values by copy and returns transparent outside its shape, so
        // PaintOver leaves the body untouched there.
        icon.PaintOver([cx, cy, led](float x, float y) {
            TRgba colour = led;
            colour.a = Coverage(std::hypot(x - cx, y - cy) < 1.8f);
            return colour;
        });
    }
    // Display window.
    const TRgba display = look.display;
    icon.PaintOver([display](float x, float y) {
        TRgba colour = display;
        colour.a = Coverage(RoundedRectDepth(x, y, 18.0f, 9.5f, 27.0f, 14.5f, 1.0f) >= 0.0f);
        return colour;
    });
    // Output ports.
    for (int i = 0; i < 4; ++i)
    {
        const float portLeft = 5.5f + 5.5f * i;
        // Ports start at x = 5.5, 11, 16.5 and 22 and are 4 wide, so the last ends at 26, inside
        // the body's border at 30.
        icon.PaintOver([portLeft](float x, float y) {
            const float depth = RoundedRectDepth(x, y, portLeft, 17.5f, portLeft + 4.0f, 22.5f, 1.5f);
            if (depth < 0.0f)
                return Rgba(0, 0, 0, 0);
            // The outer 0.8 pixel of each port is a light rim; the rest is a dark opening.
            return depth < 0.8f ? Rgba(150, 156, 166) : Rgba(16, 17, 20);
        });
    }
    return icon.SavePng(folder + "/" + look.name + ".png");
}
}  // namespace

bool WriteDevicePage(const std::string& folder)
{
    const TDeviceLook kalvind = {"kalvind",
                                 Rgba(72, 80, 94),
                                 Rgba(44, 49, 58),
                                 Rgba(168, 178, 192),
                                 {Rgba(96, 226, 128), Rgba(250, 184, 64), Rgba(86, 166, 255)},
                                 Rgba(90, 196, 214)};
    // The partner-branded unit: the same shape in another livery, told apart at a glance.
    const TDeviceLook plenro = {"plenro",
                                Rgba(96, 70, 104),
                                Rgba(58, 42, 64),
                                Rgba(206, 176, 214),
                                {Rgba(96, 226, 128), Rgba(250, 184, 64), Rgba(236, 96, 180)},
                                Rgba(226, 160, 236)};
    // Short-circuits: when the first look cannot be written, the second is not attempted.
    return WriteDevice(folder, kalvind) && WriteDevice(folder, plenro);
}
