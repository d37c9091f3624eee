// Frames of nine components: limits, arithmetic, order by sum and the text form.
#include "shared/values/Frame.h"

#include <cmath>
#include <gtest/gtest.h>

// Pairs each component's getter and setter as member pointers, so the tests can loop over all nine
// components.
struct ComponentAccess
{
    float (CFrame::*get)() const;
    void (CFrame::*set)(float);
};

// Entry i belongs to component i + 1; the failure messages print i + 1 for this reason.
static const ComponentAccess kComponents[] = {
    { &CFrame::GetComponent1, &CFrame::SetComponent1 },
    { &CFrame::GetComponent2, &CFrame::SetComponent2 },
    { &CFrame::GetComponent3, &CFrame::SetComponent3 },
    { &CFrame::GetComponent4, &CFrame::SetComponent4 },
    { &CFrame::GetComponent5, &CFrame::SetComponent5 },
    { &CFrame::GetComponent6, &CFrame::SetComponent6 },
    { &CFrame::GetComponent7, &CFrame::SetComponent7 },
    { &CFrame::GetComponent8, &CFrame::SetComponent8 },
    { &CFrame::GetComponent9, &CFrame::SetComponent9 },
};

// GetSum adds up all nine components, so the default sum is the ninth's 0.5. ToString prints whole
// numbers without a decimal point.
TEST(Frame, DefaultIsEightZerosAndOneHalf)
{
    const CFrame frame;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(0.0f, (frame.*kComponents[i].get)()) << i + 1;
    }
    EXPECT_EQ(0.5f, frame.GetComponent9());
    EXPECT_EQ(0.5f, frame.GetSum());
    EXPECT_EQ("0 0 0 0 0 0 0 0 0.5", frame.ToString());
}

TEST(Frame, EachSetterLimitsItsOwnComponent)
{
    struct Case { float value, stored; };
    // Every setter limits its value into 0..1. The inner loop also checks that the other eight
    // components keep their defaults.
    const Case cases[] = { { 2.0f, 1.0f }, { -1.0f, 0.0f }, { 0.25f, 0.25f }, { 1.0f, 1.0f } };
    for (int i = 0; i < 9; ++i)
    {
        for (const Case& c : cases)
        {
            CFrame frame;
            CFrame expected;
            (frame.*kComponents[i].set)(c.value);
            EXPECT_EQ(c.stored, (frame.*kComponents[i].get)()) << i + 1;
            for (int j = 0; j < 9; ++j)
            {
                if (j != i)
                {
                    EXPECT_EQ((expected.*kComponents[j].get)(), (frame.*kComponents[j].get)()) << i + 1 << " touched " << j + 1;
                }
            }
        }
    }
    CFrame frame;
    // NaN passes through the limit unchanged.
    frame.SetComponent3(std::nanf(""));
    EXPECT_TRUE(std::isnan(frame.GetComponent3()));
}

TEST(Frame, ArithmeticStaysWithinZeroAndOne)
{
    // Each operator limits every component after the arithmetic. 0.5 × 3 becomes 1, 0.5 × -1
    // becomes 0, 0.5 + 0.75 becomes 1, and subtracting 0.75 twice stops at 0.
    CFrame tripled;
    tripled *= 3.0f;
    EXPECT_EQ(1.0f, tripled.GetComponent9());
    EXPECT_EQ(0.0f, tripled.GetComponent1());

    CFrame negative;
    negative *= -1.0f;
    EXPECT_EQ(0.0f, negative.GetComponent9());

    CFrame sum;
    CFrame other;
    other.SetComponent1(0.75f);
    other.SetComponent9(0.75f);
    sum += other;
    EXPECT_EQ(0.75f, sum.GetComponent1());
    EXPECT_EQ(1.0f, sum.GetComponent9());
    sum -= other;
    sum -= other;
    EXPECT_EQ(0.0f, sum.GetComponent1());
    EXPECT_EQ(0.0f, sum.GetComponent9());
}

TEST(Frame, OrderBySumOnly)
{
    // < and > compare only GetSum. A frame with 0.5 moved from the ninth to the first component is
    // neither less nor greater, yet != is true, so == compares each component.
    const CFrame base;
    CFrame larger;
    larger.SetComponent2(0.1f);
    CFrame sameSum;
    sameSum.SetComponent9(0.0f);
    sameSum.SetComponent1(0.5f);
    EXPECT_TRUE(base < larger);
    EXPECT_TRUE(larger > base);
    EXPECT_FALSE(base < sameSum);
    EXPECT_FALSE(base > sameSum);
    EXPECT_TRUE(base != sameSum);
    EXPECT_TRUE(base == CFrame());
}

TEST(Frame, TextRoundTrip)
{
    CFrame frame;
    // ToString uses up to nine significant digits, enough for each float to read back exactly
    // (0.1f shows as 0.100000001), and drops trailing zeros.
    const float values[] = { 0.1f, 0.0f, 1.0f, 0.333333343f, 0.5f, 0.75f, 1e-7f, 0.999999f, 0.25f };
    for (int i = 0; i < 9; ++i)
    {
        (frame.*kComponents[i].set)(values[i]);
    }
    const std::string text = frame.ToString();
    EXPECT_EQ("0.100000001 0 1 0.333333343 0.5 0.75 1.00000001e-07 0.999998987 0.25", text);
    CFrame read;
    read.FromString(text);
    EXPECT_EQ(frame, read);
}

TEST(Frame, FromStringKeepsComponentsTheTextDoesNotReach)
{
    struct Case { const char* text; float first, second, ninth; };
    // FromString reads space-separated numbers into components in order. It stops at the first
    // token it cannot read, such as abc or a comma. Components it does not reach keep their
    // values, numbers it reads are stored without the setters' limits, and anything past nine
    // numbers is ignored.
    const Case cases[] = {
        { "0.25 0.75", 0.25f, 0.75f, 0.5f },
        { "", 0.0f, 0.0f, 0.5f },
        { "abc 0.3", 0.0f, 0.0f, 0.5f },
        { "0.3,0.4", 0.3f, 0.0f, 0.5f },
        { "2 -1 0 0 0 0 0 0 7 8", 2.0f, -1.0f, 7.0f },     // read as they are, without limits
    };
    for (const Case& c : cases)
    {
        CFrame frame;
        frame.FromString(c.text);
        EXPECT_EQ(c.first, frame.GetComponent1()) << c.text;
        EXPECT_EQ(c.second, frame.GetComponent2()) << c.text;
        EXPECT_EQ(0.0f, frame.GetComponent3()) << c.text;
        EXPECT_EQ(c.ninth, frame.GetComponent9()) << c.text;
    }
}
