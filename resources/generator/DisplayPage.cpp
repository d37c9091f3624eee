// The glyph page "display": frame corners and sides (shape in alpha, tinted by the widgets), grip and arrows.
#include <cmath>
#include <vector>

#include "resources/generator/Canvas.h"
#include "resources/generator/Generator.h"

namespace
{
// Frame corners are square; sides are 1 pixel long and as deep as a corner, so the
// composed edges meet the corners without a step.
constexpr int kCornerSize = 8;
constexpr float kCornerRadius = 6.0f;
constexpr int kCaptionCornerSize = 10;
constexpr float kCaptionCornerRadius = 10.0f;
constexpr float kFar = 1000.0f;

// Widgets replace the colour and keep the alpha; white shows the shape untinted.
const TRgba kShapeColour = Rgba(255, 255, 255);

// Alpha across a frame's border, from the outer edge inwards: each band reaches to a
// depth in pixels; beyond the last band lies the background of the frame's state.
struct TBand
{
    float until;
    float alpha;  // 0..255
};

struct TFrameStyle
{
    const char* corner;
    const char* side;
    std::vector<TBand> bands;
    float inside;  // the state's background alpha, 0..255
    int size;
    float radius;
};

float BandAlpha(const TFrameStyle& style, float depth)
{
    if (depth < 0.0f)
        return 0.0f;
    for (const TBand& band : style.bands)
    {
        if (depth < band.until)
            return band.alpha;
    }
    return style.inside;
}

bool WriteFrameGlyphs(const std::string& folder, const TFrameStyle& style)
{
    // Top-left corner: the arc, then the two straight borders.
    CCanvas corner(style.size, style.size);
    corner.Paint([&style](float x, float y) {
        const float depth = RoundedRectDepth(x, y, 0.0f, 0.0f, kFar, kFar, style.radius);
        TRgba colour = kShapeColour;
        colour.a = BandAlpha(style, depth) / 255.0f;
        return colour;
    });
    if (!corner.SavePng(folder + "/" + style.corner + ".png"))
        return false;
    if (!style.side)
        return true;
    // Top side: the border's profile from the top edge down.
    CCanvas side(1, style.size);
    side.Paint([&style](float, float y) {
        TRgba colour = kShapeColour;
        colour.a = BandAlpha(style, y) / 255.0f;
        return colour;
    });
    return side.SavePng(folder + "/" + style.side + ".png");
}

// The grip's ridges: three grooves on the fill frame's resting alpha.
bool WriteGrip(const std::string& folder)
{
    CCanvas grip(10, 5);
    grip.Paint([](float, float y) {
        TRgba colour = kShapeColour;
        const int row = static_cast<int>(y);
        colour.a = (row % 2 == 0) ? 60.0f / 255.0f : 153.0f / 255.0f;
        return colour;
    });
    return grip.SavePng(folder + "/grip_up.png");
}

// A filled arrow head pointing up, turned by quarter turns for the other directions.
bool WriteArrow(const std::string& folder, const char* name, int quarterTurns)
{
    const float size = 32.0f;
    CCanvas arrow(32, 32);
    arrow.Paint([quarterTurns, size](float x, float y) {
        // Map the point back onto the upward arrow.
        float u = x, v = y;
        for (int i = 0; i < quarterTurns; ++i)
        {
            const float t = u;
            u = v;
            v = size - t;
        }
        TRgba colour = Rgba(224, 224, 224, 0.0f);
        if (InTriangle(u, v, 16.0f, 9.5f, 5.0f, 22.5f, 27.0f, 22.5f))
            colour.a = 1.0f;
        return colour;
    });
    return arrow.SavePng(folder + "/" + name + ".png");
}
}  // namespace

bool WriteDisplayPage(const std::string& folder)
{
    const std::vector<TFrameStyle> styles = {
        // Off: a fine line with a faint inner shade; pressed, a heavier line.
        {"corner_off_up", "side_off_up", {{1.0f, 255}, {2.0f, 48}}, 0, kCornerSize, kCornerRadius},
        {"corner_off_down", "side_off_down", {{2.0f, 255}, {3.0f, 96}}, 0, kCornerSize, kCornerRadius},
        // On: filled at 65 %; pressed, solid with an inset line.
        {"corner_on_up", "side_on_up", {{1.0f, 255}, {2.0f, 210}}, 165, kCornerSize, kCornerRadius},
        {"corner_on_down", "side_on_down", {{1.0f, 255}, {2.0f, 140}}, 255, kCornerSize, kCornerRadius},
        // Fill: rounded, no border.
        {"corner_fill_up", "side_fill_up", {}, 153, kCornerSize, kCornerRadius},
        {"corner_fill_down", "side_fill_down", {}, 255, kCornerSize, kCornerRadius},
        // Caption bar: rounded corners on one edge only, no sides.
        {"corner_caption", nullptr, {}, 153, kCaptionCornerSize, kCaptionCornerRadius},
    };
    for (const TFrameStyle& style : styles)
    {
        if (!WriteFrameGlyphs(folder, style))
            return false;
    }
    return WriteGrip(folder) && WriteArrow(folder, "up", 0) && WriteArrow(folder, "right", 1) &&
           WriteArrow(folder, "down", 2) && WriteArrow(folder, "left", 3);
}
