// DIP switches: one switch's knob and click, the row's bits, layout and legend.
#include "gui/Dip.h"

#include <algorithm>
#include <string>

#include "gui/FontManager.h"

namespace {

constexpr uint32_t kDipWidth = 30;
constexpr uint32_t kDipHeight = 70;
constexpr uint32_t kRowWidth = 400;
constexpr uint32_t kRowHeight = 100;
constexpr int32_t kRowFontSize = 12;
const CColour8 kRowColour(0, 0, 255, 255);
const CColour8 kKnobColour(255, 255, 255, 255);
const CColour8 kTextColour(255, 255, 255, 255);
// Eleven cells across the row: the legend's and one per switch.
constexpr int32_t kCellCount = 11;
// The switches take the lower three quarters, 2 pixels apart.
constexpr double kSwitchShare = 0.75;
constexpr int32_t kSwitchGap = 2;
// The legend's column and the numbers' row; the numbers start after the legend.
constexpr int32_t kLegendX = 20;
constexpr int32_t kLegendTop = 25;
constexpr int32_t kNumbersY = 12;
constexpr int32_t kNumbersLeft = 40;
constexpr int32_t kNumbersStart = 42;
// The lowest row whose "OFF" still fits above its bottom edge.
constexpr int32_t kMinTextHeight = 50;

}  // namespace

// --- One switch ---

CDip::CDip(CArea* parent) : CArea(parent, kDipWidth, kDipHeight)
{
    SetName("CDip");
}

CDip::~CDip() = default;

void CDip::SetOn(bool on)
{
    if (on == mOn)
        return;
    mOn = on;
    Invalidate();
}

void CDip::SetOnChange(void* owner, TCallback callback)
{
    mOwner = owner;
    mCallback = callback;
}

CRect CDip::GetKnobRect() const
{
    CRect knob = GetBounds();
    knob.Shrink(2);
    if (knob.GetWidth() > 0)
    {
        knob.SetX(knob.GetX() + 1);
        knob.SetWidth(knob.GetWidth() - 1);
    }
    const uint32_t half = knob.GetHeight() / 2;
    if (!mOn)
        knob.SetY(knob.GetY() + static_cast<int32_t>(half));
    knob.SetHeight(half);
    return knob;
}

void CDip::Draw()
{
    Fill(GetBackground());
    FillRect(GetKnobRect(), kKnobColour);
}

void CDip::OnMouseDown(const CPoint& point, TMouseButton)
{
    const bool on = point.y < static_cast<int32_t>(GetHeight() / 2);
    if (on == mOn)
        return;
    mOn = on;
    Invalidate();
    if (mCallback != nullptr)
        mCallback(mOwner, this);
}

// --- The row ---

CDipswitch::CDipswitch(CArea* parent) : CArea(parent)
{
    SetName("CDipswitch");
    for (uint32_t i = 0; i < kSwitchCount; ++i)
    {
        CDip* dip = new CDip(this);
        dip->SetOnChange(this, &CDipswitch::OnDipChanged);
        AddChild(dip);
    }
    SetWidth(kRowWidth);
    SetHeight(kRowHeight);
    SetFontSize(kRowFontSize);
    SetTextColour(kTextColour);
    SetFont(gFontManager.GetFont("arial"));
}

CDipswitch::~CDipswitch() = default;

void CDipswitch::SetValue(uint32_t value)
{
    if (value == mValue)
        return;
    mValue = value;
    const uint32_t shown = value & kShownBits;
    for (uint32_t i = 0; i < GetChildCount() && i < 32; ++i)
    {
        CDip* dip = static_cast<CDip*>(GetChild(i));
        dip->SetOn((shown >> i) & 1u);
    }
}

void CDipswitch::SetOnChange(void* owner, TCallback callback)
{
    mOwner = owner;
    mCallback = callback;
}

CDip* CDipswitch::GetDip(uint32_t index) const
{
    return static_cast<CDip*>(GetChild(index));
}

void CDipswitch::OnDipChanged(void* owner, CDip* dip)
{
    static_cast<CDipswitch*>(owner)->OnDipChange(dip);
}

void CDipswitch::OnDipChange(CDip* dip)
{
    const int32_t bit = IndexOf(dip);
    if (bit < 0 || bit >= 32)
        return;
    const uint32_t mask = 1u << bit;
    mValue &= kShownBits;
    if (dip->IsOn())
        mValue |= mask;
    else
        mValue &= ~mask;
    // The callback may delete the row.
    if (mCallback != nullptr)
        mCallback(mOwner, this);
}

void CDipswitch::Layout()
{
    const int32_t width = static_cast<int32_t>(GetWidth());
    const int32_t height = static_cast<int32_t>(GetHeight());
    const int32_t count = static_cast<int32_t>(GetChildCount());
    const int32_t cell = width / kCellCount;
    const int32_t switchHeight = static_cast<int32_t>(height * kSwitchShare);
    // A row too small for its switches gives them no size rather than a wrapped-round one.
    const uint32_t dipWidth = static_cast<uint32_t>(std::max(0, cell - kSwitchGap));
    const uint32_t dipHeight = static_cast<uint32_t>(std::max(0, switchHeight - kSwitchGap));
    for (int32_t i = 0; i < count; ++i)
        GetChild(static_cast<uint32_t>(i))->SetRect(CRect(width - (count - i) * cell, height - switchHeight, dipWidth, dipHeight));
}

void CDipswitch::Draw()
{
    const int32_t width = static_cast<int32_t>(GetWidth());
    const int32_t height = static_cast<int32_t>(GetHeight());
    Fill(kRowColour);
    // A row too small for the legend and the numbers shows only its switches
    // rather than running texts off its edges.
    const int32_t step = (width - kNumbersLeft) / static_cast<int32_t>(kSwitchCount);
    if (step <= 0 || height < kMinTextHeight)
        return;
    DrawText("ON", CPoint(kLegendX, static_cast<int32_t>((height - kLegendTop) * 0.25) + kLegendTop), ALIGN_CENTRE,
        ALIGN_MIDDLE, true);
    DrawText("OFF", CPoint(kLegendX, static_cast<int32_t>((height - kLegendTop) * 0.75) + kLegendTop), ALIGN_CENTRE,
        ALIGN_MIDDLE, true);
    int32_t x = kNumbersStart + step / 2;
    for (uint32_t number = 1; number <= kSwitchCount; ++number, x += step)
        DrawText(std::to_string(number), CPoint(x, kNumbersY), ALIGN_CENTRE, ALIGN_MIDDLE, true);
}
