// TrueType text: the shared font selection, measuring, aligned and vertical rendering, fitting to a box.
#include "gui/DrawText.h"

#include <cstdio>
#include <map>
#include <utility>

#include "gui/Draw.h"
#include "gui/FontManager.h"
#include "gui/Screen.h"
#include "shared/foundation/Util.h"
#include "shared/resources/Image.h"
#include "shared/resources/Surface.h"

namespace {

constexpr int32_t kStartFontSize = 10;
// Pixels taken off the box width before text is fitted, leaving a little space at the edges.
constexpr uint32_t kFitMargin = 8;
// Fonts kept open at once; areas switch between a few sizes every frame.
constexpr size_t kMaxOpenFonts = 32;

// All text calls share one selection of font, size and colour. It stays in place between calls, so
// each drawer selects what it needs before measuring or drawing.
struct TTextState
{
    // The current font is owned by the open map and is closed only through CloseAll. entry is not
    // owned.
    TTF_Font* font = nullptr;
    TFontEntry* entry = nullptr;
    // The selected entry's file: the font manager frees its entries on every
    // load, so a new entry may reuse an old one's address.
    std::string path;
    int32_t size = kStartFontSize;
    // Opaque black until SelectTextColour is called.
    CColour8 colour = CColour8(0, 0, 0, 255);
    // Fonts opened for (path, size), so that switching between areas' fonts
    // does not reopen files every frame.
    std::map<std::pair<std::string, int32_t>, TTF_Font*> open;
};

TTextState& Text()
{
    // Built on first use and shared by every function in this file.
    static TTextState state;
    return state;
}

// Clears the cache and the current font but keeps entry, path and size. SelectFontSize with an
// unchanged size then reopens nothing, so a font has to be selected again before text is drawn.
void CloseAll()
{
    TTextState& t = Text();
    for (auto& entry : t.open)
    {
        // Null values are files that failed to open and were cached as such.
        if (entry.second != nullptr)
            TTF_CloseFont(entry.second);
    }
    t.open.clear();
    t.font = nullptr;
}

void ReopenFont()
{
    TTextState& t = Text();
    t.font = nullptr;
    // path is refreshed even on the early returns, so SelectFont can compare against it later.
    t.path = t.entry != nullptr ? t.entry->GetPath() : std::string();
    // Without an entry, or before TTF is initialised, the font stays null and nothing is cached.
    if (t.entry == nullptr || TTF_WasInit() == 0)
        return;
    const auto key = std::make_pair(t.path, t.size);
    const auto found = t.open.find(key);
    if (found != t.open.end())
    {
        t.font = found->second;
        return;
    }
    // A full cache is emptied entirely rather than losing a single entry; the requested font is
    // then opened fresh.
    if (t.open.size() >= kMaxOpenFonts)
        CloseAll();
    // A file that cannot be opened is remembered too, so that drawing does
    // not try it again every frame.
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), t.size);
    t.open[key] = font;
    t.font = font;
}

void ReportTtfError()
{
    // Prints SDL's last error message, with no newline.
    printf("TTF error : %s", SDL_GetError());
}

bool InInt16(int64_t value)
{
    return value >= -32768 && value <= 32767;
}

// Blits the rendered text with its alpha at (x, y); false when that lies
// beyond what SDL can address.
bool BlitText(SDL_Surface* text, SDL_Surface* surface, int64_t x, int64_t y)
{
    // Example: x = 40000 fails the check, nothing is drawn, and RenderText reports an empty
    // rectangle.
    if (!InInt16(x) || !InInt16(y))
        return false;
    SDL_Rect target;
    target.x = static_cast<Sint16>(x);
    target.y = static_cast<Sint16>(y);
    target.w = 0;
    target.h = 0;
    SDL_UpperBlit(text, nullptr, surface, &target);
    return true;
}

// The x and y values passed here have already passed InInt16 in BlitText.
SDL_Rect MakeRect(int64_t x, int64_t y, int32_t width, int32_t height)
{
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(width);
    rect.h = static_cast<Uint16>(height);
    return rect;
}

}  // namespace

void SelectFont(TFontEntry* entry)
{
    TTextState& t = Text();
    // The font is kept only when the entry is the same, a font is open and the entry's path has
    // not changed; the path check catches a new entry that reuses an old address.
    if (entry == t.entry && t.font != nullptr && entry->GetPath() == t.path)
        return;
    t.entry = entry;
    ReopenFont();
}

void SelectFontSize(int32_t points)
{
    TTextState& t = Text();
    // An unchanged size returns at once, even when no font is open.
    if (points == t.size)
        return;
    t.size = points;
    ReopenFont();
}

void SelectTextColour(const CColour8& colour)
{
    Text().colour = colour;
}

TFontEntry* GetSelectedFont()
{
    return Text().entry;
}

int32_t GetSelectedFontSize()
{
    return Text().size;
}

TTF_Font* GetOpenFont()
{
    return Text().font;
}

void CloseFont()
{
    CloseAll();
}

void GetTextSize(const std::string& text, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    // With no font selected, the size is reported as 0 x 0.
    TTF_Font* font = Text().font;
    if (font == nullptr)
        return;
    int w = 0;
    int h = 0;
    // The text is cleaned the same way as in RenderText, so the measurement matches what is drawn.
    if (TTF_SizeUTF8(font, Util::ReplaceInvalidUtf8(text).c_str(), &w, &h) != 0)
    {
        ReportTtfError();
        return;
    }
    width = w;
    // The height is the font's line skip, not the rendered height, so every line of one font
    // measures the same.
    height = TTF_FontLineSkip(font);
}

void TextLineRect(const std::string& text, CRect& rect)
{
    int32_t width = 0;
    int32_t height = 0;
    GetTextSize(text, width, height);
    rect = CRect(0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

void MeasureText(const std::string& text, TFontEntry* entry, int32_t points, int32_t& width,
    int32_t& height)
{
    // The measured font and size stay selected afterwards.
    SelectFont(entry);
    SelectFontSize(points);
    GetTextSize(text, width, height);
}

SDL_Rect RenderText(SDL_Surface* surface, const std::string& text, const CPoint& anchor,
    int32_t horizontalAlignment, int32_t verticalAlignment, bool horizontal)
{
    const SDL_Rect nothing = {0, 0, 0, 0};
    TTextState& t = Text();
    if (t.font == nullptr || surface == nullptr || text.empty())
        return nothing;
    const SDL_Color colour = {t.colour.GetRed(), t.colour.GetGreen(), t.colour.GetBlue(), 0};
    // The renderer reads a stray byte as the start of a character and swallows what follows it.
    const std::string drawn = Util::ReplaceInvalidUtf8(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(t.font, drawn.c_str(), colour);
    int w = 0;
    int h = 0;
    if (rendered == nullptr || TTF_SizeUTF8(t.font, drawn.c_str(), &w, &h) != 0)
    {
        ReportTtfError();
        if (rendered != nullptr)
            SDL_FreeSurface(rendered);
        return nothing;
    }
    SDL_Rect covered = nothing;
    if (horizontal)
    {
        int64_t x = anchor.x;
        // Horizontal alignment: 0 is left, 2 is centred and any other value is right. Example: w =
        // 60 at anchor.x = 100 and centred starts at x = 70.
        if (horizontalAlignment == 2)
            x -= w / 2;
        else if (horizontalAlignment != 0)
            x -= w;
        int64_t y = anchor.y;
        // Vertical alignment: 0 and 3 keep the anchor as the top, 2 centres, and any other value
        // puts the bottom at the anchor.
        if (verticalAlignment == 2)
            y -= h / 2;
        else if (verticalAlignment != 0 && verticalAlignment != 3)
            y -= h;
        if (BlitText(rendered, surface, x, y))
            covered = MakeRect(x, y, rendered->w, rendered->h);
    }
    else
    {
        // Turned a quarter counter-clockwise, reading upwards, centred on the anchor.
        CImage image = CSurface(rendered).ToImage();
        image.Rotate(270);
        CSurface turned(image);
        // After the turn the width is h and the height is w, hence the swapped halves. Example: w
        // = 80, h = 20 at anchor (100, 100) places the text at (90, 60).
        const int64_t x = static_cast<int64_t>(anchor.x) - h / 2;
        const int64_t y = static_cast<int64_t>(anchor.y) - w / 2;
        if (turned.GetSurface() != nullptr && BlitText(turned.GetSurface(), surface, x, y))
            covered = MakeRect(x, y, turned.GetSurface()->w, turned.GetSurface()->h);
    }
    SDL_FreeSurface(rendered);
    return covered;
}

void DrawScreenText(const std::string& text, const CPoint& anchor, int32_t horizontalAlignment,
    int32_t verticalAlignment, bool horizontal)
{
    if (!IsVideoReady())
        return;
    // The rectangle is empty when nothing was drawn.
    AddDirtyRect(RenderText(GetScreen(), text, anchor, horizontalAlignment, verticalAlignment, horizontal));
}

std::string FitTextToWidth(const std::string& text, uint32_t box)
{
    // A box of less than the margin never shortens.
    if (box < kFitMargin)
        return text;
    // Example: a box of 100 lets the shown text measure up to 92 pixels. With no font open every
    // width reads 0, so the text is never shortened.
    const int64_t limit = static_cast<int64_t>(box) - kFitMargin;
    return Util::ShortenMiddleToFit(text,
        [limit](const std::string& shown) {
            int32_t width = 0;
            int32_t height = 0;
            GetTextSize(shown, width, height);
            return width <= limit;
        },
        Util::kShortTextLength, kMaxMeasuredTextLength);
}

SDL_Rect DrawTextFitted(SDL_Surface* surface, const std::string& text, const CPoint& anchor,
    int32_t horizontalAlignment, int32_t verticalAlignment, bool horizontal, uint32_t boxWidth,
    uint32_t boxHeight)
{
    // Vertical text runs along the box's height, so that height is the limit.
    const std::string fitted = FitTextToWidth(text, horizontal ? boxWidth : boxHeight);
    return RenderText(surface, fitted, anchor, horizontalAlignment, verticalAlignment, horizontal);
}

void DrawTextOnImage(CImage& image, const std::string& text, const CColour8& fillColour,
    const CColour8& textColour, int32_t x, int32_t y, const std::string& fontName, int32_t points,
    int32_t horizontalAlignment, int32_t verticalAlignment)
{
    CSurface surface(image);
    if (surface.GetSurface() == nullptr)
        return;
    // A fill colour with zero alpha leaves the image's pixels as they are.
    if (fillColour.GetAlpha() != 0)
        FillSurface(surface.GetSurface(), fillColour);
    SelectTextColour(textColour);
    // Colour, font and size remain selected for later text calls.
    SelectFont(gFontManager.GetFont(fontName));
    SelectFontSize(points);
    // Always drawn horizontally, fitted to the image's width.
    DrawTextFitted(surface.GetSurface(), text, CPoint(x, y), horizontalAlignment, verticalAlignment,
        true, image.GetWidth(), image.GetHeight());
    // The drawn surface is copied back into the caller's image.
    image = surface.ToImage();
}
