// The skin folder: window icon, side bar and the button images of the button styles.
#include <algorithm>
#include <cmath>

#include "resources/generator/Canvas.h"
#include "resources/generator/Generator.h"

namespace
{
const TRgba kWarmLight = Rgba(255, 198, 96);

// A spot lamp throwing a cone of light downwards, centred on (cx, top).
TRgba Lamp(float x, float y, float cx, float top, float scale)
{
    // Lamp head: a small rounded housing.
    const float head = RoundedRectDepth(x, y, cx - 4.0f * scale, top, cx + 4.0f * scale, top + 5.0f * scale,
                                        2.0f * scale);
    if (head >= 0.0f)
        return head < 0.9f ? Rgba(200, 206, 216) : Rgba(96, 102, 114);
    // Beam: widening below the lens, fading with distance.
    const float below = y - (top + 5.0f * scale);
    if (below < 0.0f)
        return Rgba(0, 0, 0, 0);
    const float halfWidth = 3.0f * scale + below * 0.45f;
    const float across = std::fabs(x - cx) / halfWidth;
    if (across > 1.0f)
        return Rgba(0, 0, 0, 0);
    TRgba colour = kWarmLight;
    colour.a = (1.0f - across * across) * std::max(0.0f, 1.0f - below / (18.0f * scale));
    return colour;
}

bool WriteApplicationIcon(const std::string& folder)
{
    // 32 x 32; the top-left pixel stays fully transparent black, the window icon's
    // transparent key, and no pixel of the picture itself has that value.
    CCanvas icon(32, 32);
    icon.Paint([](float x, float y) {
        const float depth = RoundedRectDepth(x, y, 1.0f, 1.0f, 31.0f, 31.0f, 6.0f);
        if (depth < 0.0f)
            return Rgba(0, 0, 0, 0);
        if (depth < 1.0f)
            return Rgba(128, 138, 154);
        return Mix(Rgba(44, 49, 58), Rgba(18, 20, 24), (y - 1.0f) / 30.0f);
    });
    icon.PaintOver([](float x, float y) {
        if (RoundedRectDepth(x, y, 1.0f, 1.0f, 31.0f, 31.0f, 6.0f) < 1.0f)
            return Rgba(0, 0, 0, 0);
        return Lamp(x, y, 16.0f, 5.0f, 1.2f);
    });
    return icon.SavePng(folder + "/application_icon.png");
}

bool WriteSidebar(const std::string& folder)
{
    // Shown 50 wide over the window's height.
    const float width = 50.0f, height = 600.0f;
    CCanvas bar(50, 600);
    bar.Paint([width, height](float x, float y) {
        if (x >= width - 1.0f)
            return Rgba(58, 64, 74);
        return Mix(Rgba(32, 35, 41), Rgba(13, 14, 16), y / height);
    });
    bar.PaintOver([](float x, float y) {
        TRgba light = Lamp(x, y, 25.0f, 18.0f, 1.6f);
        // The lamp's beam is a glow on the bar, not a solid cone.
        if (y > 26.0f)
            light.a *= 0.35f;
        return light;
    });
    // A row of faint markers down the bar, like a fader scale.
    bar.PaintOver([](float x, float y) {
        const float step = 24.0f;
        const float local = std::fmod(y - 120.0f, step);
        const bool marker = y >= 120.0f && y < 576.0f && local < 1.0f && x >= 18.0f && x < 32.0f;
        return Rgba(120, 128, 140, marker ? 0.35f : 0.0f);
    });
    return bar.SavePng(folder + "/sidebar.png");
}

bool WriteButton(const std::string& folder, const char* name, const TRgba& fill, const TRgba& border)
{
    CCanvas button(100, 40);
    button.Paint([&fill, &border](float x, float y) {
        const float depth = RoundedRectDepth(x, y, 0.0f, 0.0f, 100.0f, 40.0f, 6.0f);
        if (depth < 0.0f)
            return Rgba(0, 0, 0, 0);
        if (depth < 1.0f)
            return border;
        return Mix(fill, Rgba(fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f), y / 40.0f);
    });
    return button.SavePng(folder + "/" + name + ".png");
}
}  // namespace

bool WriteSkin(const std::string& folder)
{
    return WriteApplicationIcon(folder) && WriteSidebar(folder) &&
           WriteButton(folder, "button_up", Rgba(52, 55, 62), Rgba(120, 126, 138)) &&
           WriteButton(folder, "button_down", Rgba(84, 90, 102), Rgba(176, 184, 198));
}
