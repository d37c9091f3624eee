// The glyph pages of the application's "glyphs" folder and the button, fill and caption frames composed from them.
#include "shared/resources/GlyphManager.h"

#include <cstdio>

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/resources/GlyphPage.h"

// The instance the GUI shares; its destructor frees the pages at program exit.
CGlyphManager gGlyphManager;
// Raised by ComposeFrame only; nothing here resets it, so LogStatistics reports the total since
// start.
unsigned gComposedFrameCount = 0;

const char* const CGlyphManager::kFramePage = "display";

namespace
{
const char* const kSender = "GlyphManager";

// Background alpha of each frame kind.
constexpr float kOffAlpha = 0.0f;
constexpr float kOnUpAlpha = 0.65f;   // 165
constexpr float kOnDownAlpha = 1.0f;  // 255
constexpr float kFillUpAlpha = 0.6f;  // 153
constexpr float kFillDownAlpha = 1.0f;
constexpr float kCaptionAlpha = 0.6f;

void Log(const std::string& text)
{
    // Messages logged before gLogger exists are dropped.
    if (gLogger)
        gLogger->Log(kSender, text, 1);
}

// A requested side as the frame image will hold it: below 1 gives 1, above the
// image limit gives the limit. A negative side is a layout that ran out of room,
// not a request for the largest image.
uint32_t FrameSide(int side)
{
    // For example -20 and 0 both give 1, while 50 is passed to ClampImageSize.
    return side <= 0 ? 1u : ClampImageSize(static_cast<uint32_t>(side));
}
}  // namespace

CGlyphManager::CGlyphManager() = default;

CGlyphManager::~CGlyphManager()
{
    // Frees each distinct page once and leaves mPages empty.
    DeletePageList(mPages);
}

void CGlyphManager::Initialise()
{
    Load(gApplicationDirectory.generic_string() + "/glyphs");
}

void CGlyphManager::Load(const std::string& folder)
{
    // Records the last folder given; a second call appends its pages after the first call's, and
    // name look-ups keep finding the earlier ones.
    mFolder = folder;
    Log("Loading from \"" + folder + "\"");
    // Every sub-folder gets a page of its own, also one whose name differs from an
    // earlier one only in case; look-ups by name find the first.
    LoadSubFolderPages(folder, mPages);
    char text[64];
    std::snprintf(text, sizeof text, "%u glyph pages loaded", static_cast<unsigned>(mPages.size()));
    Log(text);
}

CGlyphPage* CGlyphManager::FindPage(const std::string& name) const
{
    return FindPageByName(mPages, name);
}

// Goes through the bool overload with a fresh image, so a failed look-up returns that image
// untouched.
CImage CGlyphManager::GetGlyph(const std::string& page, const std::string& glyph, int size) const
{
    CImage image;
    GetGlyph(image, page, glyph, size);
    return image;
}

bool CGlyphManager::GetGlyph(CImage& out, const std::string& page, const std::string& glyph, int size) const
{
    const CGlyphPage* found = FindPage(page);
    // Short-circuits: a missing page is never asked for the glyph.
    return found && found->GetGlyph(out, glyph, size);
}

CGlyph* CGlyphManager::FindGlyph(const std::string& page, const std::string& glyph) const
{
    const CGlyphPage* found = FindPage(page);
    return found ? found->FindGlyph(glyph) : nullptr;
}

unsigned CGlyphManager::GetGlyphCount(const std::string& page) const
{
    const CGlyphPage* found = FindPage(page);
    return found ? found->GetGlyphCount() : 0;
}

void CGlyphManager::GetFrame(CImage& out, int width, int height, bool on, bool down)
{
    const uint32_t w = FrameSide(width);
    const uint32_t h = FrameSide(height);
    // Linear search keyed on the clamped size the cached image actually has, so requests 0 and -3
    // pixels wide share the one 1-pixel-wide entry.
    for (const TFrameCacheEntry& entry : mFrameCache)
    {
        if (entry.image.GetWidth() == w && entry.image.GetHeight() == h && entry.on == on && entry.down == down)
        {
            out = entry.image;
            return;
        }
    }
    out = ComposeFrame(w, h, on, down);
    // Nothing in the class removes entries, so the cache grows by one per distinct size and state
    // requested.
    mFrameCache.emplace_back(out, on, down);
}

void CGlyphManager::GetFillFrame(CImage& out, int width, int height, bool down)
{
    const uint32_t w = FrameSide(width);
    const uint32_t h = FrameSide(height);
    for (const TFrameCacheEntry& entry : mFillCache)
    {
        // Fill entries are stored with on false and matched without it.
        if (entry.image.GetWidth() == w && entry.image.GetHeight() == h && entry.down == down)
        {
            out = entry.image;
            return;
        }
    }
    out = ComposeFillFrame(w, h, down);
    mFillCache.emplace_back(out, false, down);
}

void CGlyphManager::GetCaptionFrame(CImage& out, int width, int height) const
{
    // No cache: each call composes anew and leaves gComposedFrameCount as it was.
    out = ComposeCaptionFrame(FrameSide(width), FrameSide(height));
}

void CGlyphManager::LogStatistics() const
{
    char text[64];
    std::snprintf(text, sizeof text, "Debug: %u", gComposedFrameCount);
    Log(text);
}

CImage CGlyphManager::ComposeFrame(uint32_t width, uint32_t height, bool on, bool down) const
{
    // Off and up keeps these defaults; off and down changes only the glyph names, so both off
    // frames have a fully transparent background and show only their corners and edges.
    float alpha = kOffAlpha;
    const char* corner = "corner_off_up";
    const char* side = "side_off_up";
    if (!on && down)
    {
        corner = "corner_off_down";
        side = "side_off_down";
    }
    else if (on && down)
    {
        alpha = kOnDownAlpha;
        corner = "corner_on_down";
        side = "side_on_down";
    }
    else if (on)
    {
        alpha = kOnUpAlpha;
        corner = "corner_on_up";
        side = "side_on_up";
    }
    CImage frame = ComposeBordered(width, height, alpha, corner, side);
    // Counted after composing, and only for button frames; GetFrame calls this once per cache
    // miss.
    ++gComposedFrameCount;
    return frame;
}

CImage CGlyphManager::ComposeFillFrame(uint32_t width, uint32_t height, bool down) const
{
    // Both fill states are composed as the button frames are, each with its own glyph pair and
    // alpha.
    if (down)
        return ComposeBordered(width, height, kFillDownAlpha, "corner_fill_down", "side_fill_down");
    return ComposeBordered(width, height, kFillUpAlpha, "corner_fill_up", "side_fill_up");
}

CImage CGlyphManager::ComposeCaptionFrame(uint32_t width, uint32_t height) const
{
    CImage frame(width, height);
    frame.SetAlpha(kCaptionAlpha);
    // Asks for the image whose width is nearest 32, as every frame look-up does.
    CImage corner = GetGlyph(kFramePage, "corner_caption", kGlyphSize);
    const int32_t cornerWidth = static_cast<int32_t>(corner.GetWidth());
    frame.Paste(CPoint(0, 0), corner, false);
    corner.Rotate(90);
    // Turned once, the corner goes to the top right: for a 200-pixel frame and a 32-pixel corner,
    // at x = 168. Only the two top corners are drawn.
    frame.Paste(CPoint(static_cast<int32_t>(width) - cornerWidth, 0), corner, false);
    return frame;
}

CImage CGlyphManager::ComposeBordered(uint32_t width, uint32_t height, float backgroundAlpha,
                                      const std::string& cornerName, const std::string& sideName) const
{
    // A fresh image: the frame never depends on what a caller's image held.
    CImage frame(width, height);
    // Sets the background alpha before any glyph is pasted, so the corners and edges are pasted
    // over it.
    frame.SetAlpha(backgroundAlpha);

    CImage corner = GetGlyph(kFramePage, cornerName, kGlyphSize);
    const int32_t cornerWidth = static_cast<int32_t>(corner.GetWidth());
    const int32_t cornerHeight = static_cast<int32_t>(corner.GetHeight());
    // Places the far corners flush with the frame's edges: a 100 x 80 frame with a 32 x 32 corner
    // gives right 68 and bottom 48.
    const int32_t right = static_cast<int32_t>(width) - cornerWidth;
    const int32_t bottom = static_cast<int32_t>(height) - cornerHeight;

    // Corners replace the background's alpha with their own, turning clockwise.
    frame.Paste(CPoint(0, 0), corner, false);
    corner.Rotate(90);
    frame.Paste(CPoint(right, 0), corner, false);
    corner.Rotate(90);
    frame.Paste(CPoint(right, bottom), corner, false);
    corner.Rotate(90);
    frame.Paste(CPoint(0, bottom), corner, false);

    // Edges: the side glyph once per pixel along each edge, between the corners.
    CImage side = GetGlyph(kFramePage, sideName, kGlyphSize);
    // With those numbers the top edge gets 36 pastes, at x 32 to 67. When the frame is narrower
    // than two corners the loop runs zero times and the corners meet or overlap.
    for (int32_t x = cornerHeight; x < right; ++x)
        frame.Paste(CPoint(x, 0), side, false);
    // Each turn follows the corners' clockwise order: top, right, bottom, then left edge.
    side.Rotate(90);
    for (int32_t y = cornerWidth; y < bottom; ++y)
        frame.Paste(CPoint(right, y), side, false);
    side.Rotate(90);
    for (int32_t x = cornerHeight; x < right; ++x)
        frame.Paste(CPoint(x, bottom), side, false);
    side.Rotate(90);
    for (int32_t y = cornerWidth; y < bottom; ++y)
        frame.Paste(CPoint(0, y), side, false);
    return frame;
}
