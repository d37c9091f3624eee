// Reduces the screen's dirty rectangles to disjoint ones that cover exactly the same pixels.
#pragma once

#include <cstdint>

#include <SDL.h>

// Rewrites rects[0..count) as disjoint rectangles whose union is the union of
// the given ones (every rectangle non-empty, with x + w and y + h within
// 16 bits, as the clipped list is) and returns their count. Rectangles inside
// another are dropped; each run of rows covered by the same columns becomes
// one rectangle per column span. Should that take more than capacity (at
// least 1) rectangles, the list becomes the union's bounding box.
int32_t MergeDirtyRectangles(SDL_Rect* rects, int32_t count, int32_t capacity);
