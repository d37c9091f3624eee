// DIP switches: SetValue shows the low ten bits without callbacks, clicks set bits one by one, layout, drawing, small rows.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/Dip.h"
#include "support/Colours.h"

using namespace guitest;
using namespace widgettest;

namespace {


class DipTest : public CRootTest
{
protected:
    void SetUp() override
    {
        CRootTest::SetUp();
        if (IsSkipped())
            return;
        root.SetBackground(kRootColour);
        row = new CDipswitch(&root);
        root.AddChild(row);
        row->SetX(100);
        row->SetY(100);
        row->SetOnChange(&calls, &Changed);
    }

    // Which switches are on, as bits.
    uint32_t Shown() const
    {
        uint32_t bits = 0;
        for (uint32_t i = 0; i < CDipswitch::kSwitchCount; ++i)
            if (row->GetDip(i)->IsOn())
                bits |= 1u << i;
        return bits;
    }
    // A click on switch i, in its upper or lower half, through the root.
    void Click(uint32_t i, bool upper)
    {
        const CDip* dip = row->GetDip(i);
        ClickAt(root, dip->GetScreenPosition()
            + CPoint(static_cast<int32_t>(dip->GetWidth() / 2),
                upper ? 2 : static_cast<int32_t>(dip->GetHeight()) - 3));
    }

    static void Changed(void* owner, CDipswitch* changed)
    {
        static_cast<std::vector<uint32_t>*>(owner)->push_back(changed->GetValue());
    }

    std::vector<uint32_t> calls;
    CDipswitch* row = nullptr;
};

}  // namespace

TEST_F(DipTest, SetValueShowsTheLowTenBitsAndCallsNothing)
{
    EXPECT_EQ(0u, row->GetValue());
    EXPECT_EQ(10u, row->GetChildCount());
    struct Case
    {
        uint32_t value;
        uint32_t shown;
    };
    const Case cases[] = {{0x205, 0x205}, {0x1405, 0x005}, {0x3FF, 0x3FF}, {0xFFFFFC00, 0}, {0x80000001, 1}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        row->SetValue(c.value);
        EXPECT_EQ(c.value, row->GetValue());
        EXPECT_EQ(c.shown, Shown());
    }
    EXPECT_TRUE(calls.empty());

    // The same value again touches no switch.
    row->SetValue(0x205);
    Paint(root);
    row->SetValue(0x205);
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_FALSE(row->GetDip(i)->IsDirty());
}

TEST_F(DipTest, ClicksSetTheValueBitByBitWithOneCallbackPerRealChange)
{
    row->SetValue(0x1405);
    // Upper half of an off switch: on, its bit set, the bits above 9 dropped.
    Click(1, true);
    EXPECT_EQ(0x7u, row->GetValue());
    EXPECT_EQ((std::vector<uint32_t>{0x7}), calls);
    // Again in the upper half: nothing.
    Click(1, true);
    EXPECT_EQ(1u, calls.size());
    // Lower half: off.
    Click(0, false);
    EXPECT_EQ(0x6u, row->GetValue());
    // Every switch from the right, each its own bit.
    for (uint32_t i = 0; i < 10; ++i)
        Click(i, true);
    EXPECT_EQ(0x3FFu, row->GetValue());
    EXPECT_EQ(0x3FFu, Shown());
    for (uint32_t i = 0; i < 10; ++i)
        Click(i, false);
    EXPECT_EQ(0u, row->GetValue());
    // 2 + 8 changes (switches 1 and 2 were already on) and 10 offs.
    EXPECT_EQ(2u + 8u + 10u, calls.size());
    EXPECT_EQ(0x200u, calls[calls.size() - 2]);

    // A switch of another row changes nothing here.
    CDip stranger(nullptr);
    stranger.SetOn(true);
    row->OnDipChange(&stranger);
    EXPECT_EQ(0u, row->GetValue());
    EXPECT_EQ(20u, calls.size());

    // SetOn calls nothing either.
    row->GetDip(3)->SetOn(true);
    EXPECT_EQ(20u, calls.size());
}

TEST_F(DipTest, TheRowLaysOutElevenCellsWithSwitchesInTheLowerThreeQuarters)
{
    EXPECT_EQ(400u, row->GetWidth());
    EXPECT_EQ(100u, row->GetHeight());
    for (uint32_t i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(CRect(40 + static_cast<int32_t>(i) * 36, 25, 34, 73), row->GetDip(i)->GetRect());
    }
    CDip dip(nullptr);
    EXPECT_EQ(CRect(0, 0, 30, 70), dip.GetRect());
    EXPECT_EQ(CRect(3, 35, 25, 33), dip.GetKnobRect());
    dip.SetOn(true);
    EXPECT_EQ(CRect(3, 2, 25, 33), dip.GetKnobRect());

    // A row narrower and lower than its switches need gives them no size, never a wrapped-round one.
    const CRect sizes[] = {CRect(0, 0, 15, 10), CRect(0, 0, 1, 1), CRect(0, 0, 0, 0), CRect(0, 0, 21, 2)};
    for (const CRect& size : sizes)
    {
        row->SetRect(CRect(100, 100, size.GetWidth(), size.GetHeight()));
        for (uint32_t i = 0; i < 10; ++i)
        {
            const CRect rect = row->GetDip(i)->GetRect();
            EXPECT_LE(rect.GetX() + static_cast<int32_t>(rect.GetWidth()), static_cast<int32_t>(size.GetWidth()));
            EXPECT_LE(rect.GetY() + static_cast<int32_t>(rect.GetHeight()), static_cast<int32_t>(size.GetHeight()));
            EXPECT_GE(rect.GetX(), 0);
        }
    }
}

TEST_F(DipTest, TheRowDrawsBlueWithWhiteKnobsAndTextsAndASmallRowStaysInside)
{
    row->SetValue(0x201);
    Paint(root);
    // Blue around the switches, the legend and numbers in white.
    EXPECT_EQ(kBlue, Pixel(102, 102));
    EXPECT_GT(CountColour(CRect(100, 100, 40, 100), kWhite), 0);  // "ON" / "OFF"
    EXPECT_GT(CountColour(CRect(140, 100, 360, 25), kWhite), 0);  // "1" .. "10"
    // Switch 1 on: white knob in the upper half; switch 2 off: in the lower half.
    const CPoint first = row->GetDip(0)->GetScreenPosition();
    EXPECT_EQ(kWhite, Pixel(first.x + 15, first.y + 10));
    EXPECT_EQ(kRootColour, Pixel(first.x + 15, first.y + 60));
    const CPoint second = row->GetDip(1)->GetScreenPosition();
    EXPECT_EQ(kRootColour, Pixel(second.x + 15, second.y + 10));
    EXPECT_EQ(kWhite, Pixel(second.x + 15, second.y + 60));

    // A tiny row draws only inside itself.
    row->SetRect(CRect(100, 100, 15, 10));
    root.Invalidate();
    Paint(root);
    EXPECT_EQ(CRect(100, 100, 15, 10), InkBox(CRect(60, 60, 200, 200), kRootColour));
}
