// TrueType text of the screen unit: font selection, measuring, aligned and vertical rendering, fitting to a box.
#pragma once

#include <cstdint>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "shared/values/Colour8.h"
#include "shared/values/Point.h"
#include "shared/values/Rect.h"

class CImage;
class TFontEntry;

// One open font is shared by every text primitive; every area selects its
// own font and size before drawing or measuring. Without an open font text
// draws nothing and measures 0 x 0. Texts are UTF-8 and drawn as given, except that
// each byte that is not part of a well-formed character is drawn (and measured) as one
// replacement mark U+FFFD.

// Reopen the font when the entry (or size) differs from the selected one.
void SelectFont(TFontEntry* entry);
void SelectFontSize(int32_t points);
void SelectTextColour(const CColour8& colour);
TFontEntry* GetSelectedFont();
int32_t GetSelectedFontSize();
// The open font, or null.
TTF_Font* GetOpenFont();
// Closes the open font (ShutdownVideo); the selection stays.
void CloseFont();

// Width of the text; height is the font's line skip (also for "").
void GetTextSize(const std::string& text, int32_t& width, int32_t& height);
// (0, 0, text width, line height).
void TextLineRect(const std::string& text, CRect& rect);
void MeasureText(const std::string& text, TFontEntry* entry, int32_t points, int32_t& width,
    int32_t& height);

// Draws the text on the surface aligned to the anchor (horizontal 0 left,
// 2 centre, else right; vertical 0 or 3 top, 2 middle, else bottom), or,
// when not horizontal, turned a quarter counter-clockwise and centred on the
// anchor. Returns the covered rectangle; empty when nothing was drawn.
SDL_Rect RenderText(SDL_Surface* surface, const std::string& text, const CPoint& anchor,
    int32_t horizontalAlignment, int32_t verticalAlignment, bool horizontal);
// RenderText on the screen, its rectangle into the dirty list.
void DrawScreenText(const std::string& text, const CPoint& anchor, int32_t horizontalAlignment,
    int32_t verticalAlignment, bool horizontal);
// Shortens a text longer than 6 bytes around its middle with "..."
// (Util::ShortenMiddleToFit) until it is at most the box (width for horizontal, height for vertical
// text) less 8 pixels wide, then renders it.
SDL_Rect DrawTextFitted(SDL_Surface* surface, const std::string& text, const CPoint& anchor,
    int32_t horizontalAlignment, int32_t verticalAlignment, bool horizontal, uint32_t boxWidth,
    uint32_t boxHeight);
// Texts longer than this are shortened before they are measured at all: no
// box of the window could show them, and measuring them step by step would
// cost time quadratic in their length.
constexpr size_t kMaxMeasuredTextLength = 1024;
// The text as DrawTextFitted would leave it for a box of that many pixels.
std::string FitTextToWidth(const std::string& text, uint32_t box);
// Renders a text into the image (fill colour first unless its alpha is 0),
// fitted to the image, with the named font at the size.
void DrawTextOnImage(CImage& image, const std::string& text, const CColour8& fillColour,
    const CColour8& textColour, int32_t x, int32_t y, const std::string& fontName, int32_t points,
    int32_t horizontalAlignment, int32_t verticalAlignment);
