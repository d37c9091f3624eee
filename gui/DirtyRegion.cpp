// Merges the dirty rectangles into disjoint ones: small ones inside large ones go, then a sweep over the rows.
#include "gui/DirtyRegion.h"

#include <algorithm>
#include <vector>

namespace {

// Inclusive-exclusive bounds.
struct TBox
{
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};

// The columns [x1, x2) of one row band.
struct TSpan
{
    int32_t x1;
    int32_t x2;
    bool operator==(const TSpan& other) const { return x1 == other.x1 && x2 == other.x2; }
};

// A rectangle is compared with at most this many of the largest kept ones
// before it is kept too, so the first pass stays linear in the list.
constexpr size_t kContainmentChecks = 32;

int64_t Area(const TBox& box)
{
    return static_cast<int64_t>(box.x2 - box.x1) * (box.y2 - box.y1);
}

bool IsInside(const TBox& inner, const TBox& outer)
{
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

SDL_Rect ToRect(const TBox& box)
{
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(box.x1);
    rect.y = static_cast<Sint16>(box.y1);
    rect.w = static_cast<Uint16>(box.x2 - box.x1);
    rect.h = static_cast<Uint16>(box.y2 - box.y1);
    return rect;
}

// The boxes that no larger box holds, largest first. A full repaint is one
// screen-sized fill with everything else drawn inside it: one box is left.
std::vector<TBox> DropContained(const SDL_Rect* rects, int32_t count)
{
    std::vector<TBox> boxes;
    boxes.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        boxes.push_back(TBox{rects[i].x, rects[i].y, rects[i].x + rects[i].w, rects[i].y + rects[i].h});
    std::stable_sort(boxes.begin(), boxes.end(),
        [](const TBox& a, const TBox& b) { return Area(a) > Area(b); });
    std::vector<TBox> kept;
    for (const TBox& box : boxes)
    {
        const size_t checks = std::min(kept.size(), kContainmentChecks);
        bool inside = false;
        for (size_t k = 0; k < checks && !inside; ++k)
            inside = IsInside(box, kept[k]);
        if (!inside)
            kept.push_back(box);
    }
    return kept;
}

// Sorts and joins overlapping or touching spans in place.
void JoinSpans(std::vector<TSpan>& spans)
{
    std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.x1 < b.x1; });
    size_t joined = 0;
    for (size_t i = 0; i < spans.size(); ++i)
    {
        if (joined > 0 && spans[i].x1 <= spans[joined - 1].x2)
            spans[joined - 1].x2 = std::max(spans[joined - 1].x2, spans[i].x2);
        else
            spans[joined++] = spans[i];
    }
    spans.resize(joined);
}

}  // namespace

int32_t MergeDirtyRectangles(SDL_Rect* rects, int32_t count, int32_t capacity)
{
    if (count <= 1)
        return std::max(count, 0);
    std::vector<TBox> boxes = DropContained(rects, count);
    std::sort(boxes.begin(), boxes.end(), [](const TBox& a, const TBox& b) { return a.y1 < b.y1; });

    // The rows where some box starts or ends cut the screen into bands; in
    // each band the boxes present cover the same columns on every row.
    std::vector<int32_t> edges;
    edges.reserve(boxes.size() * 2);
    for (const TBox& box : boxes)
    {
        edges.push_back(box.y1);
        edges.push_back(box.y2);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<TBox> merged;
    std::vector<const TBox*> active;
    std::vector<TSpan> spans;
    // Consecutive bands with the same spans grow one run, flushed as one box per span.
    std::vector<TSpan> runSpans;
    int32_t runTop = 0;
    int32_t runBottom = 0;
    const auto flush = [&]() {
        for (const TSpan& span : runSpans)
            merged.push_back(TBox{span.x1, runTop, span.x2, runBottom});
        runSpans.clear();
    };
    size_t next = 0;
    for (size_t e = 0; e + 1 < edges.size(); ++e)
    {
        const int32_t top = edges[e];
        const int32_t bottom = edges[e + 1];
        active.erase(std::remove_if(active.begin(), active.end(), [top](const TBox* box) { return box->y2 <= top; }),
            active.end());
        while (next < boxes.size() && boxes[next].y1 <= top)
            active.push_back(&boxes[next++]);
        spans.clear();
        for (const TBox* box : active)
            spans.push_back(TSpan{box->x1, box->x2});
        JoinSpans(spans);
        if (spans == runSpans)
        {
            runBottom = bottom;
            continue;
        }
        flush();
        if (merged.size() > static_cast<size_t>(capacity))
            break;
        runSpans = spans;
        runTop = top;
        runBottom = bottom;
    }
    flush();

    if (merged.size() > static_cast<size_t>(capacity))
    {
        TBox bounds = boxes.front();
        for (const TBox& box : boxes)
        {
            bounds.x1 = std::min(bounds.x1, box.x1);
            bounds.y1 = std::min(bounds.y1, box.y1);
            bounds.x2 = std::max(bounds.x2, box.x2);
            bounds.y2 = std::max(bounds.y2, box.y2);
        }
        rects[0] = ToRect(bounds);
        return 1;
    }
    for (size_t i = 0; i < merged.size(); ++i)
        rects[i] = ToRect(merged[i]);
    return static_cast<int32_t>(merged.size());
}
