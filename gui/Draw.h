// Drawing primitives of the screen unit: pixels, lines, outlines, fills, hatching, blits and screen copies.
#pragma once

#include <cstdint>
#include <string>

#include <SDL.h>

#include "shared/values/Colour8.h"
#include "shared/values/Point.h"
#include "shared/values/Rect.h"

class CImage;
class CSurface;

// Points and rectangles are in the surface's pixels; everything is clipped
// to the surface, and any bytes-per-pixel (1 to 4) is handled. The screen
// forms do nothing while the video is not ready, the surface forms nothing
// for a null surface. Only fills and blits of the screen add dirty
// rectangles: lines and outlines are drawn inside regions already marked.

// The raw pixel value (bytes per pixel of the surface); false outside.
bool GetPixelValue(SDL_Surface* surface, const CPoint& point, uint32_t& value);
void PutPixelValue(SDL_Surface* surface, const CPoint& point, uint32_t value);
// One pixel in the mapped colour (alpha ignored).
void PutPixel(SDL_Surface* surface, const CPoint& point, const CColour8& colour);
void PutScreenPixel(const CPoint& point, const CColour8& colour);
// Inside the rectangle: pixels equal to a become b, all others a.
void SwapColours(SDL_Surface* surface, const CColour8& a, const CColour8& b, const CRect& rect);

// Lines set max(|dx|, |dy|) + 1 pixels, both ends included.
void DrawLineOn(SDL_Surface* surface, const CPoint& a, const CPoint& b, const CColour8& colour);
void DrawLine(const CPoint& a, const CPoint& b, const CColour8& colour);
// The outline through the four corner pixels.
void DrawRectOn(SDL_Surface* surface, const CRect& rect, const CColour8& colour);
void DrawRect(const CRect& rect, const CColour8& colour);
void FillSurface(SDL_Surface* surface, const CColour8& colour);
void FillRectOn(SDL_Surface* surface, const CRect& rect, const CColour8& colour);
// The screen rectangle, and the rectangle into the dirty list.
void FillRect(const CRect& rect, const CColour8& colour);
// The disabled look: lines every 4 rows, or a stipple whose phase follows
// the screen row; the rectangle into the dirty list.
void HatchRect(const CRect& rect, const CColour8& colour, bool horizontalLines);

// The whole surface at the point; (point, surface size) into the dirty list.
void BlitSurface(const CPoint& point, SDL_Surface* surface);
// The image (with its alpha) at the point.
void BlitImage(const CPoint& point, const CImage& image);
// Makes the surface hold the image, ready to be blitted onto the screen by BlitSurface: an
// opaque image in the screen's own format, so that the blit copies rows.
void SetBlitImage(CSurface& surface, const CImage& image);
// The surface at the rectangle's origin; the rectangle into the dirty list.
void BlitSurfaceRect(const CRect& rect, SDL_Surface* surface);
// The screen's pixels inside the rectangle into the surface from (0, 0),
// each converted to the surface's format.
void CopyScreen(const CRect& rect, SDL_Surface* surface);

// Writes the image as a BMP file; errors are ignored.
void SaveImageBmp(const CImage& image, const std::string& path);
// Title and icon title of the window.
void SetWindowCaption(const std::string& caption);
// The skin's "application_icon" as the window icon, only at 32 x 32; pixels
// of the top-left pixel's colour are transparent.
void SetWindowIcon();
