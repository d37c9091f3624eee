// The dirty-rectangle merge: exactly the union's pixels, each once; contained rectangles gone; the bounding box when the list would overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "gui/DirtyRegion.h"

using guitest::RectText;
using guitest::SdlRect;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// How many rectangles of the list cover each pixel of a kWidth x kHeight screen.
std::vector<int> Coverage(const std::vector<SDL_Rect>& rects)
{
    std::vector<int> counts(kWidth * kHeight, 0);
    for (const SDL_Rect& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                ++counts[y * kWidth + x];
    return counts;
}

// The list as given, with room for capacity rectangles, merged.
std::vector<SDL_Rect> Merge(std::vector<SDL_Rect> rects, int32_t capacity = 1000)
{
    const int32_t given = static_cast<int32_t>(rects.size());
    rects.resize(static_cast<size_t>(std::max(capacity, given)));
    const int32_t count = MergeDirtyRectangles(rects.data(), given, capacity);
    rects.resize(static_cast<size_t>(count));
    return rects;
}

// The merged list covers every pixel the given one does, no other, and each once.
void ExpectSameUnionDisjoint(const std::vector<SDL_Rect>& given, const std::vector<SDL_Rect>& merged,
    const std::string& what)
{
    const std::vector<int> before = Coverage(given);
    const std::vector<int> after = Coverage(merged);
    int wrong = 0;
    for (size_t i = 0; i < before.size() && wrong < 5; ++i)
    {
        const int want = before[i] > 0 ? 1 : 0;
        if (after[i] != want)
        {
            ADD_FAILURE() << what << ": pixel " << i % kWidth << "," << i / kWidth << " covered " << after[i]
                          << " times, wanted " << want;
            ++wrong;
        }
    }
    for (const SDL_Rect& r : merged)
        EXPECT_TRUE(r.w > 0 && r.h > 0) << what << ": empty " << RectText(r);
}

}  // namespace

TEST(DirtyRegionTest, KnownListsMergeToTheirUnion)
{
    struct TCase
    {
        const char* what;
        std::vector<SDL_Rect> in;
        std::vector<std::string> out;  // empty: only the union is checked
    };
    const std::vector<TCase> cases = {
        {"nothing", {}, {}},
        {"one", {SdlRect(3, 4, 5, 6)}, {"3,4 5x6"}},
        {"the same twice", {SdlRect(3, 4, 5, 6), SdlRect(3, 4, 5, 6)}, {"3,4 5x6"}},
        {"a screen fill with much drawn inside it",
            {SdlRect(10, 10, 5, 5), SdlRect(0, 0, kWidth, kHeight), SdlRect(50, 20, 30, 3), SdlRect(0, 0, 1, 1)},
            {"0,0 120x90"}},
        {"side by side with the same rows", {SdlRect(0, 0, 10, 5), SdlRect(10, 0, 10, 5)}, {"0,0 20x5"}},
        {"one above the other with the same columns", {SdlRect(4, 0, 10, 5), SdlRect(4, 5, 10, 7)}, {"4,0 10x12"}},
        {"apart", {SdlRect(0, 0, 10, 5), SdlRect(20, 0, 10, 5)}, {"0,0 10x5", "20,0 10x5"}},
        {"overlapping", {SdlRect(0, 0, 10, 10), SdlRect(5, 5, 10, 10)}, {"0,0 10x5", "0,5 15x5", "5,10 10x5"}},
        {"a cross", {SdlRect(10, 0, 5, 30), SdlRect(0, 10, 30, 5)}, {"10,0 5x10", "0,10 30x5", "10,15 5x15"}},
        {"a row's cells, their texts and the row's frame",
            {SdlRect(0, 40, 40, 20), SdlRect(40, 40, 40, 20), SdlRect(80, 40, 40, 20), SdlRect(2, 42, 30, 14),
                SdlRect(44, 42, 20, 14), SdlRect(0, 40, 120, 1)},
            {"0,40 120x20"}},
    };
    for (const TCase& c : cases)
    {
        const std::vector<SDL_Rect> merged = Merge(c.in);
        ExpectSameUnionDisjoint(c.in, merged, c.what);
        std::vector<std::string> got;
        for (const SDL_Rect& r : merged)
            got.push_back(RectText(r));
        EXPECT_EQ(c.out, got) << c.what;
    }
}

// Seeded random lists of every density: the union stays exact, each pixel is
// presented once, and the list never grows past a bound for such few edges.
TEST(DirtyRegionTest, RandomListsKeepTheirUnionAndCoverEachPixelOnce)
{
    std::mt19937 random(25);
    for (int round = 0; round < 300; ++round)
    {
        const int count = 1 + static_cast<int>(random() % (round < 150 ? 8 : 60));
        const int maxSize = round % 3 == 0 ? 12 : 60;
        std::vector<SDL_Rect> given;
        for (int i = 0; i < count; ++i)
        {
            const int w = 1 + static_cast<int>(random() % maxSize);
            const int h = 1 + static_cast<int>(random() % maxSize);
            const int x = static_cast<int>(random() % (kWidth - w + 1));
            const int y = static_cast<int>(random() % (kHeight - h + 1));
            given.push_back(SdlRect(x, y, w, h));
        }
        const std::vector<SDL_Rect> merged = Merge(given);
        ExpectSameUnionDisjoint(given, merged, "round " + std::to_string(round));
        // Each band between two of the 2n row edges holds at most n spans.
        EXPECT_LE(merged.size(), static_cast<size_t>(2 * count * count)) << "round " << round;
        if (HasFailure())
            break;
    }
}

// A list whose union needs more rectangles than there is room for becomes the
// union's bounding box, which still covers every dirty pixel.
TEST(DirtyRegionTest, TooManyPiecesBecomeTheBoundingBox)
{
    // A comb: one wide bar with a tooth under it every other column.
    std::vector<SDL_Rect> given = {SdlRect(5, 10, 100, 2)};
    for (int x = 5; x < 105; x += 2)
        given.push_back(SdlRect(x, 12, 1, 20));
    const std::vector<SDL_Rect> roomy = Merge(given, 1000);
    ExpectSameUnionDisjoint(given, roomy, "comb with room");
    EXPECT_EQ(51u, roomy.size());

    const std::vector<SDL_Rect> tight = Merge(given, 8);
    ASSERT_EQ(1u, tight.size());
    EXPECT_EQ("5,10 100x22", RectText(tight[0]));
}
