// Spin controls: step buttons around a wrapping group counter, their steps, enabling and layout.
#include "gui/UpDown.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gui/GroupCounter.h"
#include "gui/UpDownValue.h"
#include "gui/ViewButton.h"

namespace {

// Every control starts with these bounds; the dual lowers the maximum to kDualMax, and the triple
// keeps both.
constexpr int32_t kStartMin = 1;
constexpr int32_t kStartMax = 512;
constexpr int32_t kDualMax = 99;
// Single-control sizes along and across the orientation; the dual and triple constructors
// overwrite them after the base has set them.
constexpr uint32_t kSingleLength = 120;
constexpr uint32_t kSingleBreadth = 40;
constexpr uint32_t kDualWidth = 156;
constexpr uint32_t kDualHeight = 160;
// With the dual's height of 160, the rows take 0..40 and 120..160, which leaves 80 for the
// counter.
constexpr uint32_t kDualRowHeight = 40;
constexpr uint32_t kTripleWidth = 146;
constexpr uint32_t kTripleHeight = 150;
// With rows of 50 in a height of 150, the lower row starts at 100, and the gap below ends the
// counter at 97.
constexpr uint32_t kTripleRowHeight = 50;
// The triple control leaves this gap between the counter and the lower row.
constexpr int32_t kTripleCounterGap = 3;
constexpr uint32_t kThreeDigits = 3;

// Places the counter between the two button rows across the full width.
void PlaceCounter(CGroupCounter* counter, uint32_t width, const CArea* upper, int32_t lowerTop)
{
    const int32_t top = upper->GetBottom();
    counter->SetY(static_cast<uint32_t>(top));
    // A lower row that starts above the upper row's bottom gives a height of 0 instead of a
    // negative value cast to unsigned.
    counter->SetHeight(static_cast<uint32_t>(std::max(0, lowerTop - top)));
    counter->SetWidth(width);
}

// Spreads the buttons over the top and bottom rows of the given height.
void ArrangeRows(const CArea& control, const std::vector<CArea*>& upper, const std::vector<CArea*>& lower,
    uint32_t rowHeight)
{
    const uint32_t width = control.GetWidth();
    const uint32_t height = control.GetHeight();
    CArea::ArrangeAreas(upper, CRect(0, 0, width, rowHeight), 0, true);
    // The lower row sits flush with the bottom; when the control is shorter than a row, it is
    // clamped to the top.
    const int32_t lowerY = static_cast<int32_t>(height) - static_cast<int32_t>(rowHeight);
    CArea::ArrangeAreas(lower, CRect(0, std::max(0, lowerY), width, rowHeight), 0, true);
}

}  // namespace

// --- Single ---

CUpDownSingle::CUpDownSingle(CArea* parent, int32_t orientation) : CArea(parent), mOrientation(orientation)
{
    SetName("CUpDownSingle");
    mCounter = new CGroupCounter(this, true);
    mCounter->SetMin(kStartMin);
    mCounter->SetMax(kStartMax);
    AddChild(mCounter);
    const bool horizontal = orientation == kHorizontal;
    // The +1 button takes the up or right icon; OnButton tells the buttons apart by pointer, not
    // by icon.
    mPlusOne = AddStepButton(horizontal ? "right" : "up");
    mMinusOne = AddStepButton(horizontal ? "left" : "down");
    // Virtual calls made in this constructor run CUpDownSingle's versions, so the dual calls its
    // own after adding its buttons.
    UpdateButtons();
    if (horizontal)
    {
        SetHeight(kSingleBreadth);
        SetWidth(kSingleLength);
    }
    else
    {
        SetHeight(kSingleLength);
        SetWidth(kSingleBreadth);
    }
}

// The flag is only cleared, not released: OnButton holds its own reference, so after a callback
// deletes the control it still reads false.
CUpDownSingle::~CUpDownSingle()
{
    *mAlive = false;
}

CViewButton* CUpDownSingle::AddStepButton(const std::string& icon)
{
    // The day and hour controls' buttons, tinted with the foreground here.
    CViewButton* button = updown::AddStepButton(this, icon, &CUpDownSingle::OnButtonClicked);
    button->SetIconTint(true);
    return button;
}

void CUpDownSingle::OnButtonClicked(void* owner, CAreaButton* button)
{
    // The buttons were registered with the control as owner, so the pointer converts back, and the
    // virtual OnButton picks the subclass handler.
    static_cast<CUpDownSingle*>(owner)->OnButton(button);
}

int32_t CUpDownSingle::GetValue() const
{
    return mCounter->GetValue();
}

int32_t CUpDownSingle::GetMin() const
{
    return mCounter->GetMin();
}

int32_t CUpDownSingle::GetMax() const
{
    return mCounter->GetMax();
}

void CUpDownSingle::SetValue(int32_t value)
{
    mCounter->SetValue(value);
    UpdateButtons();
}

void CUpDownSingle::SetMin(int32_t minimum)
{
    mCounter->SetMin(minimum);
    UpdateButtons();
}

void CUpDownSingle::SetMax(int32_t maximum)
{
    mCounter->SetMax(maximum);
    UpdateButtons();
}

void CUpDownSingle::SetUpEnabled(bool enabled)
{
    mPlusOneEnabled = enabled;
    // From here on, UpdateButtons applies both stored flags, so the other button takes its stored
    // state, which is enabled unless it was set.
    mButtonsFree = false;
    UpdateButtons();
}

void CUpDownSingle::SetDownEnabled(bool enabled)
{
    mMinusOneEnabled = enabled;
    mButtonsFree = false;
    UpdateButtons();
}

void CUpDownSingle::SetOnChange(void* owner, TChangeCallback callback)
{
    mOwner = owner;
    mChangeCallback = callback;
}

void CUpDownSingle::SetOnStep(void* owner, TStepCallback callback)
{
    mOwner = owner;
    mStepCallback = callback;
}

void CUpDownSingle::StepUp()
{
    mPlusOne->Press();
    mPlusOne->Release();
}

void CUpDownSingle::StepDown()
{
    mMinusOne->Press();
    mMinusOne->Release();
}

void CUpDownSingle::StepCounter(int32_t delta)
{
    mCounter->Step(delta);
}

void CUpDownSingle::Changed()
{
    // The buttons are updated before the callback because the callback may delete the control,
    // after which no member may be touched.
    UpdateButtons();
    if (mChangeCallback != nullptr)
        mChangeCallback(mOwner, this);
}

void CUpDownSingle::StepBy(int32_t count)
{
    // A disabled control neither steps nor calls back.
    if (!IsEnabled())
        return;
    if (count != 0)
    {
        const int64_t direction = count > 0 ? 1 : -1;
        // The first step brings any value into the bounds; every further
        // single step then moves round the range, so the rest is one sum.
        StepCounter(static_cast<int32_t>(direction));
        // The absolute value is taken in int64 so it stays exact even for INT32_MIN.
        const int64_t rest = std::llabs(static_cast<int64_t>(count)) - 1;
        const int64_t value = mCounter->GetValue();
        const int64_t minimum = mCounter->GetMin();
        const int64_t maximum = mCounter->GetMax();
        // Inverted bounds would make range zero or negative, so in that case only the first step
        // is taken.
        if (rest > 0 && minimum <= maximum)
        {
            if (mCounter->IsWrapping())
            {
                const int64_t range = maximum - minimum + 1;
                // Example with bounds 1..512 and count +5 from 509: the first step gives 510, rest
                // is 4, and the offset is ((509 + 4) % 512 + 512) % 512 = 1, so the value becomes
                // 2. With count -5 from 3: the first step gives 2, and the offset is ((1 - 4) %
                // 512 + 512) % 512 = 509, so the value becomes 510. Adding range lifts C++'s
                // negative remainder.
                const int64_t offset = ((value - minimum + direction * rest) % range + range) % range;
                mCounter->SetValue(static_cast<int32_t>(minimum + offset));
            }
            else
            {
                // Without wrapping, the counter's own Step applies its range to the remaining
                // distance in one call.
                mCounter->Step(static_cast<int32_t>(direction * rest));
            }
        }
    }
    Invalidate();
    // The callback comes last because it may delete the control.
    if (mChangeCallback != nullptr)
        mChangeCallback(mOwner, this);
}

void CUpDownSingle::OnButton(CAreaButton* button)
{
    // This local copy of the flag outlives the control if the step callback deletes it, so *alive
    // can still be read afterwards.
    const std::shared_ptr<bool> alive = mAlive;
    // A null button or any other button skips the step but still reaches Changed.
    if (button != nullptr && button == mPlusOne)
    {
        StepCounter(1);
        if (mStepCallback != nullptr)
            mStepCallback(mOwner, this, 0);
    }
    else if (button != nullptr && button == mMinusOne)
    {
        StepCounter(-1);
        if (mStepCallback != nullptr)
            mStepCallback(mOwner, this, 1);
    }
    // The step callback may have deleted the control.
    if (*alive)
        Changed();
}

void CUpDownSingle::UpdateButtons()
{
    if (mPlusOne == nullptr || mMinusOne == nullptr || mButtonsFree)
        return;
    mPlusOne->SetEnabled(mPlusOneEnabled);
    mMinusOne->SetEnabled(mMinusOneEnabled);
}

void CUpDownSingle::Layout()
{
    if (mPlusOne == nullptr || mMinusOne == nullptr)
        return;
    updown::PlaceStepButtons(*this, mOrientation, mPlusOne, mMinusOne);
    if (mOrientation == kHorizontal)
    {
        // Across, the counter sits between the two buttons at full height.
        const int32_t left = mMinusOne->GetX() + static_cast<int32_t>(mMinusOne->GetWidth());
        // Example at 120 x 40: -1 covers 0..40 and +1 covers 80..120, so the counter gets x 40 and
        // is 40 wide and 40 high; a narrower control clamps the width to 0.
        mCounter->SetRect(CRect(left, 0, static_cast<uint32_t>(std::max(0, mPlusOne->GetX() - left)), GetHeight()));
    }
    else
    {
        // Vertical at 40 x 120: +1 ends at 40 and -1 starts at 80, so the counter is 40 high.
        PlaceCounter(mCounter, GetWidth(), mPlusOne, mMinusOne->GetY());
    }
}

// --- Dual ---

CUpDownDual::CUpDownDual(CArea* parent) : CUpDownSingle(parent, kVertical)
{
    SetName("CUpDownDual");
    mCounter->SetMax(kDualMax);
    mPlusTen = AddStepButton("up");
    mMinusTen = AddStepButton("down");
    UpdateButtons();
    SetHeight(kDualHeight);
    SetWidth(kDualWidth);
}

CUpDownDual::~CUpDownDual() = default;

void CUpDownDual::SetTitle(const std::string& text, bool translate)
{
    mCounter->SetTitle(text, translate);
}

void CUpDownDual::OnButton(CAreaButton* button)
{
    if (button != nullptr)
    {
        // The counter still wraps, but UpdateButtons has already disabled any button whose step
        // would leave the bounds.
        if (button == mPlusTen)
            StepCounter(10);
        else if (button == mPlusOne)
            StepCounter(1);
        else if (button == mMinusTen)
            StepCounter(-10);
        else if (button == mMinusOne)
            StepCounter(-1);
    }
    // This control never calls the step callback, and Changed is the last statement, so a deletion
    // in its callback needs no alive check.
    Changed();
}

void CUpDownDual::UpdateButtons()
{
    if (mPlusTen == nullptr || mPlusOne == nullptr || mMinusTen == nullptr || mMinusOne == nullptr)
        return;
    // Widening to 64 bits keeps value + 10 and minimum + 10 from overflowing. Example with bounds
    // 1..99 and value 92: +10 is off because 102 > 99, while +1, -1 and -10 (92 >= 11) are on.
    const uint64_t value = static_cast<uint32_t>(mCounter->GetValue());
    const uint64_t minimum = static_cast<uint32_t>(mCounter->GetMin());
    const uint64_t maximum = static_cast<uint32_t>(mCounter->GetMax());
    mPlusTen->SetEnabled(value + 10 <= maximum);
    mPlusOne->SetEnabled(value < maximum);
    mMinusOne->SetEnabled(value > minimum);
    mMinusTen->SetEnabled(value >= minimum + 10);
}

void CUpDownDual::Layout()
{
    // The ten-buttons exist only once this constructor has added them; before that, nothing is
    // placed.
    if (mPlusTen == nullptr || mMinusTen == nullptr)
        return;
    // This replaces the base layout: +10 and +1 go in the upper row, -10 and -1 in the lower, and
    // the counter spans between them.
    ArrangeRows(*this, {mPlusTen, mPlusOne}, {mMinusTen, mMinusOne}, kDualRowHeight);
    PlaceCounter(mCounter, GetWidth(), mPlusOne, mMinusOne->GetY());
}

// --- Triple ---

CUpDownTriple::CUpDownTriple(CArea* parent) : CUpDownSingle(parent, kVertical)
{
    SetName("CUpDownTriple");
    // The base's 1..512 bounds are kept, and three digits show them in full.
    mCounter->SetDigits(kThreeDigits);
    mPlusHundred = AddStepButton("up");
    mPlusTen = AddStepButton("up");
    mMinusHundred = AddStepButton("down");
    mMinusTen = AddStepButton("down");
    SetTextColour(GetForeground());
    SetHeight(kTripleHeight);
    SetWidth(kTripleWidth);
}

CUpDownTriple::~CUpDownTriple() = default;

void CUpDownTriple::OnButton(CAreaButton* button)
{
    if (button != nullptr)
    {
        // No button here is ever disabled, so each step passes through the wrapping counter, and a
        // large step may wrap round.
        if (button == mPlusHundred)
            StepCounter(100);
        else if (button == mPlusTen)
            StepCounter(10);
        else if (button == mPlusOne)
            StepCounter(1);
        else if (button == mMinusHundred)
            StepCounter(-100);
        else if (button == mMinusTen)
            StepCounter(-10);
        else if (button == mMinusOne)
            StepCounter(-1);
    }
    Changed();
}

// Being empty, this means SetUpEnabled, SetDownEnabled and the value setters never change these
// six buttons' enabled state.
void CUpDownTriple::UpdateButtons()
{
}

void CUpDownTriple::Layout()
{
    if (mPlusHundred == nullptr || mPlusTen == nullptr || mMinusHundred == nullptr || mMinusTen == nullptr)
        return;
    ArrangeRows(*this, {mPlusHundred, mPlusTen, mPlusOne}, {mMinusHundred, mMinusTen, mMinusOne}, kTripleRowHeight);
    // In the 150-high control the lower row starts at 100, so the counter spans 50 to 97 and is 47
    // high.
    PlaceCounter(mCounter, GetWidth(), mPlusOne, mMinusOne->GetY() - kTripleCounterGap);
}
