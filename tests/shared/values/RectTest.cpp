// Construction, limits and operations of CRect at their edges.
#include "shared/values/Rect.h"

#include <gtest/gtest.h>

#include "support/Values.h"

namespace
{

// Uses EXPECT rather than ASSERT, so one call reports every field that differs; the expected
// values come first and the rectangle last.
void ExpectRect(int32_t x, int32_t y, uint32_t width, uint32_t height, const CRect& r)
{
    EXPECT_EQ(x, r.GetX());
    EXPECT_EQ(y, r.GetY());
    EXPECT_EQ(width, r.GetWidth());
    EXPECT_EQ(height, r.GetHeight());
}
}

TEST(Rect, Constructors)
{
    ExpectRect(0, 0, 0, 0, CRect());
    ExpectRect(-3, 4, 5000, 7, CRect(-3, 4, 5000, 7)); // sizes not capped
    // The two-point constructor treats both points as inclusive corners, in either order: x spans
    // 2..5, so width is 5 - 2 + 1 = 4, and y spans 3..7, so height is 5.
    ExpectRect(2, 3, 4, 5, CRect(CPoint(5, 7), CPoint(2, 3)));
    ExpectRect(2, 3, 4, 5, CRect(CPoint(2, 7), CPoint(5, 3)));
    // Equal points still make a 1x1 rectangle, never an empty one.
    ExpectRect(2, 3, 1, 1, CRect(CPoint(2, 3), CPoint(2, 3)));
    // FromCorners takes x1, y1, x2, y2 as plain integers under the same inclusive rule: x from -5
    // to 5 gives width 11, and y from -5 to 0 gives height 6.
    ExpectRect(-5, -5, 11, 6, CRect::FromCorners(5, 0, -5, -5));
    // Like the constructor, FromCorners does not cap the size, so 0..5000 gives 5001 columns.
    ExpectRect(0, 0, 5001, 1, CRect::FromCorners(0, 0, 5000, 0));
    // The whole 32-bit span is 2^32 columns, which wraps to 0.
    ExpectRect(kInt32Min, 0, 0, 1, CRect::FromCorners(kInt32Max, 0, kInt32Min, 0));
}

TEST(Rect, Setters)
{
    CRect r(1, 1, 1, 1);
    r.SetX(-10);
    EXPECT_EQ(-10, r.GetX());
    // Unlike SetX, SetY stores a negative value as 0, so the next check expects 0 rather than -10.
    r.SetY(-10);
    EXPECT_EQ(0, r.GetY());
    r.SetY(25);
    EXPECT_EQ(25, r.GetY());

    struct Case
    {
        uint32_t value, stored;
    };
    // SetWidth and SetHeight cap at 4096, though the constructor does not; 0 is kept as 0, and the
    // uint32 maximum from casting -1 is capped like any other large value.
    const Case cases[] = {{0, 0}, {100, 100}, {4096, 4096}, {4097, 4096}, {5000, 4096},
        {static_cast<uint32_t>(-1), 4096}};
    for (const Case& c : cases)
    {
        r.SetWidth(c.value);
        r.SetHeight(c.value);
        EXPECT_EQ(c.stored, r.GetWidth()) << c.value;
        EXPECT_EQ(c.stored, r.GetHeight()) << c.value;
    }
}

TEST(Rect, EdgesAndCorners)
{
    const CRect r(10, 0, 5, 1);
    // Right and bottom are exclusive edges, x + width and y + height: 10 + 5 = 15 and 0 + 1 = 1.
    EXPECT_EQ(15, r.GetRight());
    EXPECT_EQ(1, r.GetBottom());
    // The corner points are the last pixel inside, one less than the exclusive edges, so with
    // height 1 the top and bottom corners share y = 0.
    EXPECT_EQ(CPoint(14, 0), r.GetTopRight());
    EXPECT_EQ(CPoint(10, 0), r.GetBottomLeft());
    EXPECT_EQ(CPoint(14, 0), r.GetBottomRight());
    EXPECT_EQ(CPoint(10, 0), r.GetPosition());

    // The centre is the origin plus half the size, rounded down: 0 + 5 / 2 = 2, and in the next
    // case -3 + 4 / 2 = -1 and 0 + 7 / 2 = 3.
    EXPECT_EQ(CPoint(2, 2), CRect(0, 0, 5, 5).GetCentre());
    EXPECT_EQ(CPoint(-1, 3), CRect(-3, 0, 4, 7).GetCentre());
    EXPECT_EQ(CPoint(0, 0), CRect(0, 0, 1, 1).GetCentre());

    // An empty rectangle's last pixel lies before its origin.
    EXPECT_EQ(CPoint(4, 7), CRect(5, 8, 0, 0).GetBottomRight());
    // Edges wrap at the end of the range instead of overflowing.
    EXPECT_EQ(kInt32Min, CRect(kInt32Max, 0, 1, 1).GetRight());
    // kInt32Max + 2 wraps to kInt32Min + 1, the same wrapping GetRight shows above.
    EXPECT_EQ(kInt32Min + 1, CRect(0, kInt32Max, 1, 2).GetBottom());
}

TEST(Rect, MoveAndCompare)
{
    CRect r(1, 2, 3, 4);
    // Move shifts the rectangle in place and returns its new origin; width and height stay as they
    // were.
    EXPECT_EQ(CPoint(11, 22), r.Move(CPoint(10, 20)));
    ExpectRect(11, 22, 3, 4, r);
    // += and -= also shift by the point in place, while the binary operator- below returns a moved
    // copy.
    r += CPoint(-1, -2);
    ExpectRect(10, 20, 3, 4, r);
    r -= CPoint(10, 20);
    ExpectRect(0, 0, 3, 4, r);
    ExpectRect(-5, 5, 3, 4, r - CPoint(5, -5));
    ExpectRect(0, 0, 3, 4, r); // operator- leaves the original

    EXPECT_TRUE(r == CRect(0, 0, 3, 4));
    // Each of these differs from r in exactly one of the four fields, so equality must compare all
    // four.
    for (const CRect& other : {CRect(1, 0, 3, 4), CRect(0, 1, 3, 4), CRect(0, 0, 4, 4), CRect(0, 0, 3, 5)})
    {
        EXPECT_TRUE(r != other);
        EXPECT_FALSE(r == other);
    }
}

// Contains uses half-open bounds: the origin counts but x + width and y + height do not, so a
// rectangle with zero width or height contains no point.
TEST(Rect, Contains)
{
    struct Case
    {
        CRect rect;
        CPoint point;
        bool inside;
    };
    // (14, 14) is the last pixel of the 10..14 span, while (15, 10) lies on GetRight and so is
    // outside.
    const Case cases[] = {
        {CRect(10, 10, 5, 5), CPoint(10, 10), true},
        {CRect(10, 10, 5, 5), CPoint(14, 14), true},
        {CRect(10, 10, 5, 5), CPoint(15, 10), false},
        {CRect(10, 10, 5, 5), CPoint(10, 15), false},
        {CRect(10, 10, 5, 5), CPoint(9, 12), false},
        {CRect(10, 10, 5, 5), CPoint(12, 9), false},
        {CRect(10, 10, 0, 5), CPoint(10, 10), false},
        {CRect(10, 10, 5, 0), CPoint(10, 10), false},
        {CRect(-5, -5, 3, 3), CPoint(-3, -3), true},
        {CRect(-5, -5, 3, 3), CPoint(-2, -3), false},
        {CRect(0, 0, 1, 1), CPoint(0, 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, c.rect.Contains(c.point))
            << c.rect.GetX() << "," << c.rect.GetY() << " " << c.rect.GetWidth() << "x" << c.rect.GetHeight()
            << " point " << c.point.x << "," << c.point.y;
}

// Shrink moves each pair of edges inward by count, but by no more than half that size rounded
// down, so width and height shrink independently.
TEST(Rect, Shrink)
{
    struct Case
    {
        CRect before;
        unsigned count;
        CRect after;
    };
    // Traced: width 3 allows 3 / 2 = 1 per side, giving x 1 and width 1, while height 8 allows 4
    // and takes the full 2; count 100 on size 10 stops at 5, and 4000000000 on width 11 stops at
    // 5, leaving width 1.
    const Case cases[] = {
        {CRect(0, 0, 2, 1), 1, CRect(1, 0, 0, 1)},
        {CRect(0, 0, 10, 10), 3, CRect(3, 3, 4, 4)},
        {CRect(0, 0, 10, 10), 0, CRect(0, 0, 10, 10)},
        {CRect(0, 0, 3, 8), 2, CRect(1, 2, 1, 4)}, // the sizes shrink independently
        {CRect(5, 5, 1, 1), 4, CRect(5, 5, 1, 1)},
        {CRect(0, 0, 10, 10), 100, CRect(5, 5, 0, 0)},
        {CRect(0, 0, 11, 0), 4000000000u, CRect(5, 0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        CRect r = c.before;
        r.Shrink(c.count);
        EXPECT_EQ(c.after, r) << r.GetX() << "," << r.GetY() << " " << r.GetWidth() << "x" << r.GetHeight();
    }
}

// Inflate moves the origin out by n and adds 2n to each size; a negative n moves the origin in by
// the full amount even where a size stops at 0.
TEST(Rect, Inflate)
{
    struct Case
    {
        CRect before;
        int32_t n;
        CRect after;
    };
    // Traced: 6x9 with n = -3 gives 6 - 6 = 0 and 9 - 6 = 3 at origin 13; with n = -5 both sizes
    // stop at 0 yet the origin still reaches 15; with kInt32Min as the origin, inflating by 1
    // wraps x to kInt32Max.
    const Case cases[] = {
        {CRect(10, 10, 5, 5), 0, CRect(10, 10, 5, 5)},
        {CRect(10, 10, 5, 5), 2, CRect(8, 8, 9, 9)},
        {CRect(0, 0, 4000, 10), 100, CRect(-100, -100, 4200, 210)}, // no cap
        {CRect(10, 10, 6, 9), -2, CRect(12, 12, 2, 5)},
        {CRect(10, 10, 6, 9), -3, CRect(13, 13, 0, 3)},
        // Sizes never wrap below 0.
        {CRect(10, 10, 6, 9), -5, CRect(15, 15, 0, 0)},
        {CRect(0, 0, 1, 1), kInt32Min, CRect(kInt32Min, kInt32Min, 0, 0)},
        // Nor above the largest unsigned number.
        {CRect(0, 0, 4294967290u, 0), 10, CRect(-10, -10, 4294967295u, 20)},
        {CRect(kInt32Min, 0, 1, 1), 1, CRect(kInt32Max, -1, 3, 3)},
    };
    for (const Case& c : cases)
    {
        CRect r = c.before;
        r.Inflate(c.n);
        EXPECT_EQ(c.after, r) << "n " << c.n << ": " << r.GetX() << "," << r.GetY() << " " << r.GetWidth() << "x"
                              << r.GetHeight();
    }
}

// FitAspect reads the ratio as height over width: it keeps the width and sets the height to width
// times ratio when that fits, otherwise it keeps the height and sets the width to height over
// ratio, and when centring it moves the origin by half the cut.
TEST(Rect, FitAspect)
{
    struct Case
    {
        CRect before;
        float ratio;
        bool centre;
        CRect after;
    };
    // Traced: 100x50 at 0.25 keeps width 100, cuts height to 25 and centres by (50 - 25) / 2 = 12;
    // at 2.0, 100 times 2 exceeds 50, so height stays 50, width becomes 50 / 2 = 25 and the offset
    // is (100 - 25) / 2 = 37. A zero width or a NaN ratio leaves the rectangle unchanged, and with
    // centre false the origin stays.
    const Case cases[] = {
        {CRect(0, 0, 200, 100), 1.0f, true, CRect(50, 0, 100, 100)},
        {CRect(0, 0, 200, 100), 1.0f, false, CRect(0, 0, 100, 100)},
        {CRect(0, 0, 100, 200), 1.0f, false, CRect(0, 0, 100, 100)},
        {CRect(0, 0, 100, 200), 1.0f, true, CRect(0, 50, 100, 100)},
        {CRect(0, 0, 0, 50), 1.0f, true, CRect(0, 0, 0, 50)},
        {CRect(0, 0, 100, 100), 1.0f, true, CRect(0, 0, 100, 100)},
        {CRect(0, 0, 100, 100), kNaN, true, CRect(0, 0, 100, 100)},
        // Odd leftover: the offset is rounded down.
        {CRect(10, 20, 201, 100), 1.0f, true, CRect(60, 20, 100, 100)},
        {CRect(0, 0, 100, 50), 0.25f, true, CRect(0, 12, 100, 25)},
        {CRect(0, 0, 100, 50), 2.0f, true, CRect(37, 0, 25, 50)},
        // No height: any positive ratio takes the whole width.
        {CRect(3, 3, 100, 0), 0.5f, true, CRect(53, 3, 0, 0)},
        {CRect(3, 3, 100, 0), kInf, false, CRect(3, 3, 0, 0)},
        {CRect(0, 0, 100, 50), kInf, true, CRect(50, 0, 0, 50)},
        // A ratio of 0 or below leaves no height.
        {CRect(0, 0, 100, 50), 0.0f, true, CRect(0, 25, 100, 0)},
        {CRect(0, 0, 100, 50), -1.0f, true, CRect(0, 25, 100, 0)},
        {CRect(0, 0, 100, 50), -kInf, false, CRect(0, 0, 100, 0)},
        {CRect(0, 0, 100, 0), -1.0f, true, CRect(0, 0, 100, 0)},
        // The new size is capped, the centring uses the size before the cap.
        {CRect(0, 0, 10000, 4000), 0.5f, true, CRect(1000, 0, 4096, 4000)},
        {CRect(0, 0, 10000, 6000), 0.5f, true, CRect(0, 500, 10000, 4096)},
        {CRect(0, 0, 6000, 10000), 1.0f, true, CRect(0, 2000, 6000, 4096)},
    };
    for (const Case& c : cases)
    {
        CRect r = c.before;
        r.FitAspect(c.ratio, c.centre);
        EXPECT_EQ(c.after, r) << "ratio " << c.ratio << " from " << c.before.GetWidth() << "x"
                              << c.before.GetHeight() << ": " << r.GetX() << "," << r.GetY() << " "
                              << r.GetWidth() << "x" << r.GetHeight();
    }
}

// ClampPoint limits each coordinate to the closed range from the origin to the exclusive edge,
// here 10..15 for x and 20..25 for y, so kInt32Min and kInt32Max land on those ends.
TEST(Rect, ClampPoint)
{
    struct Case
    {
        CPoint point, clamped;
    };
    const CRect r(10, 20, 5, 5);
    const Case cases[] = {
        {CPoint(12, 22), CPoint(12, 22)},
        {CPoint(0, 0), CPoint(10, 20)},
        {CPoint(100, 100), CPoint(15, 25)}, // one past the last pixel
        {CPoint(15, 25), CPoint(15, 25)},
        {CPoint(kInt32Min, kInt32Max), CPoint(10, 25)},
    };
    for (const Case& c : cases)
    {
        CPoint p = c.point;
        r.ClampPoint(p);
        EXPECT_EQ(c.clamped, p) << c.point.x << "," << c.point.y;
    }
    // ClampPoint is called on a const rectangle and must leave it unchanged.
    ExpectRect(10, 20, 5, 5, r);

    CPoint p(7, 7);
    // An empty rectangle's edges equal its origin, so any point clamps to the origin.
    CRect(3, 3, 0, 0).ClampPoint(p);
    EXPECT_EQ(CPoint(3, 3), p);
}

TEST(Rect, SdlRectKeepsLow16Bits)
{
    const SDL_Rect a = CRect(-5, 300, 800, 600).GetSDLRect();
    EXPECT_EQ(-5, a.x);
    EXPECT_EQ(300, a.y);
    EXPECT_EQ(800, a.w);
    EXPECT_EQ(600, a.h);

    // GetSDLRect keeps each field's low 16 bits as a signed value: 70000 - 65536 = 4464, -70000 +
    // 65536 = -4464, 65536 becomes 0, and 32768 becomes -32768 below.
    const SDL_Rect b = CRect(70000, -70000, 70000, 65536).GetSDLRect();
    EXPECT_EQ(4464, b.x);
    EXPECT_EQ(-4464, b.y);
    EXPECT_EQ(4464, b.w);
    EXPECT_EQ(0, b.h);
    EXPECT_EQ(-32768, CRect(32768, 0, 0, 0).GetSDLRect().x);
}
