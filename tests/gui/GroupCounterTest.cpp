// Group counter: stepping with and without wrap at and across the bounds, bounds pulling the value, the digits shown.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/GroupCounter.h"

using namespace guitest;
using namespace widgettest;

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

class GroupCounterTest : public CRootTest
{
protected:
    // The bounding box of the pixels inside rect that have the colour.
    CRect BoxOf(const CRect& rect, const CColour8& colour) const
    {
        return BoundingBox(rect, [&](int x, int y) { return Pixel(x, y) == colour; });
    }
};

}  // namespace

TEST(GroupCounterStepTest, StepsWrapOnceThenClampWithoutOverflow)
{
    struct Case
    {
        int32_t minimum;
        int32_t maximum;
        bool wrap;
        int32_t value;
        int32_t delta;
        int32_t expected;
    };
    const Case cases[] = {
        // Wrapping at and across both bounds.
        {1, 512, true, 512, 1, 1},
        {1, 512, true, 1, -1, 512},
        {1, 512, true, 510, 10, 8},
        {1, 512, true, 5, -10, 507},
        {1, 512, true, 1, -100, 413},
        {1, 512, true, 450, 100, 38},
        {1, 512, true, 256, 0, 256},
        {1, 512, true, 500, 12, 512},
        // Without wrap the steps stop at the bounds.
        {0, 100, false, 95, 10, 100},
        {0, 100, false, 0, -1, 0},
        {0, 100, false, 50, -60, 0},
        // A step larger than the range wraps once and is then clamped.
        {1, 99, true, 50, 200, 99},
        {1, 99, true, 50, -200, 1},
        // Values stored outside the range come back on the next step.
        {1, 512, true, 600, 1, 89},
        {1, 512, true, -5, 1, 508},
        {1, 512, false, 600, -1, 512},
        // A minimum above the maximum gives the maximum.
        {10, 5, true, 7, 1, 5},
        {10, 5, false, 0, 0, 5},
        // Near the ends of the 32-bit range nothing overflows.
        {1, kIntMax, true, kIntMax, 100, 100},
        {1, kIntMax, true, 1, kIntMin, 1},
        {1, kIntMax, false, kIntMax, kIntMax, kIntMax},
        {kIntMin, kIntMax, true, kIntMax, 1, kIntMin},
        {kIntMin, kIntMax, true, kIntMin, -1, kIntMax},
        {kIntMin, kIntMax, false, kIntMin, kIntMin, kIntMin},
        {0, 2000000000, true, 1999999999, 2000000000, 1999999998},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + (c.wrap ? " wrap " : " ")
            + std::to_string(c.value) + " + " + std::to_string(c.delta));
        EXPECT_EQ(c.expected, CGroupCounter::Stepped(c.value, c.delta, c.minimum, c.maximum, c.wrap));
        CGroupCounter counter(nullptr, c.wrap);
        // Bounds first in an order that leaves them as given, then the raw value.
        counter.SetMax(c.maximum);
        counter.SetMin(c.minimum);
        counter.SetMax(c.maximum);
        counter.SetValue(c.value);
        counter.Step(c.delta);
        EXPECT_EQ(c.expected, counter.GetValue());
    }
}

TEST(GroupCounterStepTest, SetValueStoresAnythingAndTheBoundsPullTheValueAsUnsigned)
{
    CGroupCounter counter(nullptr, true);
    EXPECT_EQ(0, counter.GetValue());
    EXPECT_EQ(0, counter.GetMin());
    EXPECT_EQ(100, counter.GetMax());
    EXPECT_EQ(2, counter.GetDigits());
    EXPECT_TRUE(counter.IsWrapping());

    counter.SetValue(600);
    EXPECT_EQ(600, counter.GetValue());

    struct Case
    {
        int32_t value;
        bool setMin;
        int32_t bound;
        int32_t expected;
    };
    const Case cases[] = {
        {5, true, 10, 10},
        {5, false, 3, 3},
        {50, true, 10, 50},
        {50, false, 80, 50},
        {10, true, 10, 10},
        // Unsigned: a stored -1 lies above any maximum, and a minimum of -1 above any value.
        {-1, false, 100, 100},
        {5, true, -1, -1},
        {-1, true, 7, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + (c.setMin ? " min " : " max ") + std::to_string(c.bound));
        CGroupCounter pulled(nullptr, false);
        pulled.SetMin(0);
        pulled.SetMax(0x7FFFFFFF);
        pulled.SetValue(c.value);
        if (c.setMin)
            pulled.SetMin(c.bound);
        else
            pulled.SetMax(c.bound);
        EXPECT_EQ(c.expected, pulled.GetValue());
    }

    // Setting a bound to its current value changes nothing, even a value outside it.
    CGroupCounter same(nullptr, false);
    same.SetValue(200);
    same.SetMax(100);
    EXPECT_EQ(200, same.GetValue());
}

TEST(GroupCounterStepTest, TheDigitsFormatShowsTwoOrThreeDigitsUnsigned)
{
    struct Case
    {
        int32_t digits;
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {2, 7, "07"}, {2, 123, "123"}, {3, 7, "007"}, {3, 600, "600"}, {4, 7, "007"},
        {3, kIntMax, "2147483647"}, {2, -1, "4294967295"},
    };
    for (const Case& c : cases)
    {
        CGroupCounter counter(nullptr, false);
        counter.SetDigits(c.digits);
        counter.SetValue(c.value);
        EXPECT_EQ(c.text, counter.GetValueText());
    }
}

TEST_F(GroupCounterTest, TheValueIsDrawnLargeInTheMiddleAndThePaintEndsClean)
{
    const CColour8 background(10, 20, 70);
    const CColour8 foreground(240, 220, 30);
    const CColour8 text(0, 255, 0);
    CGroupCounter* counter = new CGroupCounter(&root, true);
    root.AddChild(counter);
    counter->SetRect(CRect(100, 100, 146, 47));
    counter->SetBackground(background);
    counter->SetForeground(foreground);
    counter->SetTextColour(text);
    counter->SetValue(8);
    Paint(root);

    // The frame is in the foreground colour, the digits in the text colour,
    // centred in the client rectangle.
    EXPECT_GT(CountColour(CRect(100, 104, 146, 43), foreground), 0);
    const CRect digits = BoxOf(CRect(100, 100, 146, 47), text);
    ASSERT_GT(digits.GetWidth(), 0u);
    const CRect client = counter->GetClientRect();
    const CPoint centre(100 + client.GetX() + static_cast<int32_t>(client.GetWidth() / 2),
        100 + client.GetY() + static_cast<int32_t>(client.GetHeight() / 2));
    EXPECT_NEAR(centre.x, digits.GetX() + static_cast<int32_t>(digits.GetWidth() / 2), 3);
    EXPECT_NEAR(centre.y, digits.GetY() + static_cast<int32_t>(digits.GetHeight() / 2), 4);
    // 24 points: the digits are clearly taller than an 11-point line.
    EXPECT_GE(digits.GetHeight(), 14u);

    // The size goes back to 11 and the paint leaves nothing dirty behind.
    EXPECT_EQ(11, counter->GetFontSize());
    EXPECT_FALSE(counter->IsDirty());

    // A wider value draws wider, still centred.
    counter->SetValue(512);
    EXPECT_TRUE(counter->IsDirty());
    Paint(root);
    const CRect wider = BoxOf(CRect(100, 100, 146, 47), text);
    EXPECT_GT(wider.GetWidth(), digits.GetWidth());
    EXPECT_NEAR(centre.x, wider.GetX() + static_cast<int32_t>(wider.GetWidth() / 2), 3);

    // Ten digits are drawn smaller so that they stay inside the frame.
    counter->SetValue(kIntMax);
    Paint(root);
    const CRect ten = BoxOf(CRect(100, 100, 146, 47), text);
    ASSERT_GT(ten.GetWidth(), wider.GetWidth());
    EXPECT_GE(ten.GetX(), 100 + client.GetX());
    EXPECT_LE(ten.GetRight(), 100 + client.GetRight());
    EXPECT_EQ(11, counter->GetFontSize());
}
