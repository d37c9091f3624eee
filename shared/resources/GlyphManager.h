// The glyph pages of the application's "glyphs" folder and the button, fill and caption frames composed from them.
#pragma once

#include <string>
#include <vector>

#include "shared/resources/Image.h"

class CGlyph;
class CGlyphPage;

// One composed frame of the caches, keyed by its image's size and the two flags.
struct TFrameCacheEntry
{
    TFrameCacheEntry(const CImage& frame, bool isOn, bool isDown) : image(frame), on(isOn), down(isDown) {}

    CImage image;
    bool on;
    bool down;
};

// Frames are drawn in the alpha channel; callers tint them (CImage::Fill keeping alpha).
// Every look-up falls back instead of failing: a missing page or glyph gives the
// default 10 x 10 opaque black image. GUI thread only.
class CGlyphManager
{
public:
    // The page the frames are composed from, and the size every look-up asks for.
    static const char* const kFramePage;
    static constexpr int kGlyphSize = 32;

    CGlyphManager();
    ~CGlyphManager();
    CGlyphManager(const CGlyphManager&) = delete;
    CGlyphManager& operator=(const CGlyphManager&) = delete;

    // Loads gApplicationDirectory/glyphs.
    void Initialise();
    // Appends one page per sub-folder of the folder, in folder-name order; files lying
    // in the folder itself are ignored.
    void Load(const std::string& folder);
    const std::string& GetFolder() const { return mFolder; }

    // The first page whose name equals the name ignoring case, or null.
    CGlyphPage* FindPage(const std::string& name) const;
    unsigned GetPageCount() const { return static_cast<unsigned>(mPages.size()); }

    // The glyph's image nearest the size; the default 10 x 10 opaque black image when
    // the page or the glyph is missing.
    CImage GetGlyph(const std::string& page, const std::string& glyph, int size) const;
    // False, the out image unchanged, when the page or the glyph is missing.
    bool GetGlyph(CImage& out, const std::string& page, const std::string& glyph, int size) const;
    CGlyph* FindGlyph(const std::string& page, const std::string& glyph) const;
    unsigned GetGlyphCount(const std::string& page) const;

    // Button frame of the size and state, composed once per size and state and then
    // served from the cache. Sizes are clamped as image sizes are (0 and below give 1).
    void GetFrame(CImage& out, int width, int height, bool on, bool down);
    // Fill frame (scroll grip, progress fill), cached like the button frames.
    void GetFillFrame(CImage& out, int width, int height, bool down);
    // Caption-bar background: rounded corners along the top edge; composed on every call.
    void GetCaptionFrame(CImage& out, int width, int height) const;

    // Logs "Debug: <gComposedFrameCount>".
    void LogStatistics() const;

    unsigned GetFrameCacheSize() const { return static_cast<unsigned>(mFrameCache.size()); }
    unsigned GetFillCacheSize() const { return static_cast<unsigned>(mFillCache.size()); }

private:
    CImage ComposeFrame(uint32_t width, uint32_t height, bool on, bool down) const;
    CImage ComposeFillFrame(uint32_t width, uint32_t height, bool down) const;
    CImage ComposeCaptionFrame(uint32_t width, uint32_t height) const;
    // Four corners turned clockwise from the top-left one, then the four edges.
    CImage ComposeBordered(uint32_t width, uint32_t height, float backgroundAlpha,
                           const std::string& cornerName, const std::string& sideName) const;

    std::vector<CGlyphPage*> mPages;
    std::vector<TFrameCacheEntry> mFrameCache;
    std::vector<TFrameCacheEntry> mFillCache;
    std::string mFolder;
};

extern CGlyphManager gGlyphManager;
// Button frames composed so far (fill and caption frames do not count).
extern unsigned gComposedFrameCount;
