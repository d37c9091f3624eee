// The number dialog: its children and layout, typed digits, arrow keys, the DIP-switch mirror and the range check.
#include "gui/DialogUnsigned.h"

#include <algorithm>

#include "gui/CaptionBar.h"
#include "gui/DialogButtons.h"
#include "gui/Dip.h"
#include "gui/Label.h"
#include "gui/UpDown.h"
#include "gui/ViewButton.h"

namespace {

// Key codes compared in OnKeyDown: arrows step the spin control, and digit keys give a digit by
// subtracting kDigit0.
constexpr uint32_t kUp = 273;
constexpr uint32_t kDown = 274;
constexpr uint32_t kDigit0 = 48;
constexpr uint32_t kDigit9 = 57;
// The spin control's range until SetMin and SetMax change it.
constexpr uint32_t kStartMin = 1;
constexpr uint32_t kStartMax = 512;
constexpr int32_t kGap = 4;
// The buttons' height is a fifth of what is left of the height after this.
constexpr uint32_t kButtonHeightMargin = 16;
// For the 250-high dialog: (250 - 16) / 5 = 46 with integer division, so the buttons sit at y 204.
constexpr uint32_t kButtonHeightDivisor = 5;
const CColour8 kValueColour(255, 255, 0, 255);
// A title too long for the caption bar is set smaller, down to this, before it loses characters.
constexpr int32_t kSmallestCaptionFontSize = 13;

// Counts digits by repeated division by ten: 0 and 9 give 1, and 512 gives 3.
uint32_t DecimalDigits(uint32_t value)
{
    uint32_t digits = 1;
    while (value >= 10)
    {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Integer half used for centring; an odd size truncates, so 5 gives 2.
int32_t Half(uint32_t size)
{
    return static_cast<int32_t>(size / 2);
}

}  // namespace

// Without DIP switches, mDipswitch and mDipLabel stay null; UpdateDipswitch and Layout test for
// that.
CDialogUnsigned::CDialogUnsigned(CArea* parent, bool withDipSwitches) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogUnsigned");
    if (withDipSwitches)
    {
        mDipswitch = new CDipswitch(this);
        mDipswitch->SetOnChange(this, &CDialogUnsigned::OnDipChanged);
        AddChild(mDipswitch);
        mDipLabel = new CLabel(this, 1);
        mDipLabel->SetText("Dipswitch", true, true);
        mDipLabel->SetAlignment(ALIGN_CENTRE);
        AddChild(mDipLabel);
    }

    mCaptionBar = new CCaptionBar(this, false);
    mCaptionBar->SetText("Set Start Address", true, true);
    AddChild(mCaptionBar);

    mSpin = new CUpDownTriple(this);
    mSpin->SetOnChange(this, &CDialogUnsigned::OnSpinChanged);
    mSpin->SetMin(static_cast<int32_t>(kStartMin));
    mSpin->SetMax(static_cast<int32_t>(kStartMax));
    AddChild(mSpin);

    mOkButton = dialogbuttons::MakeButton(this, "Ok", &CDialogUnsigned::OnButtonClicked);
    AddChild(mOkButton);

    mCancelButton = dialogbuttons::MakeButton(this, "Cancel", &CDialogUnsigned::OnButtonClicked);
    AddChild(mCancelButton);

    mValueLabel = new CLabel(this, 1);
    // A wrapped label draws its text in the foreground colour.
    mValueLabel->SetTextColour(kValueColour);
    mValueLabel->SetForeground(kValueColour);
    mValueLabel->SetAlignment(ALIGN_CENTRE);
    AddChild(mValueLabel);

    // Runs only after the spin control, buttons and value label exist, because UpdateOk
    // dereferences mOkButton and mValueLabel without a test.
    UpdateDipswitch();
    UpdateOk();
    Relayout();
}

CDialogUnsigned::~CDialogUnsigned() = default;

void CDialogUnsigned::SetCaption(const std::string& text)
{
    mCaptionBar->SetText(text, true, true);
    FitCaption();
}

void CDialogUnsigned::FitCaption()
{
    // Starts again from the full size each time, so a shorter caption grows back; it then shrinks
    // one step at a time until the text fits or the size is 13.
    int32_t size = CCaptionBar::kFontSize;
    mCaptionBar->SetFontSize(size);
    while (size > kSmallestCaptionFontSize && !mCaptionBar->TextFits())
        mCaptionBar->SetFontSize(--size);
}

void CDialogUnsigned::SetValue(uint32_t value)
{
    // Clamps into the range: with 1 to 512, 600 becomes 512 and 0 becomes 1.
    const uint32_t minimum = GetMin();
    const uint32_t maximum = GetMax();
    if (value > maximum)
        value = maximum;
    else if (value < minimum)
        value = minimum;
    ShowValue(value);
}

void CDialogUnsigned::SetMin(uint32_t minimum)
{
    // Once a bound has changed, the switches and the OK state are refreshed from the spin
    // control's current number.
    mSpin->SetMin(static_cast<int32_t>(minimum));
    UpdateDipswitch();
    UpdateOk();
}

void CDialogUnsigned::SetMax(uint32_t maximum)
{
    mSpin->SetMax(static_cast<int32_t>(maximum));
    UpdateDipswitch();
    UpdateOk();
}

uint32_t CDialogUnsigned::GetValue() const
{
    return static_cast<uint32_t>(mSpin->GetValue());
}

uint32_t CDialogUnsigned::GetMin() const
{
    return static_cast<uint32_t>(mSpin->GetMin());
}

uint32_t CDialogUnsigned::GetMax() const
{
    return static_cast<uint32_t>(mSpin->GetMax());
}

bool CDialogUnsigned::IsValueInRange() const
{
    const uint32_t value = GetValue();
    return value >= GetMin() && value <= GetMax();
}

uint32_t CDialogUnsigned::GetDigitLimit() const
{
    return DecimalDigits(GetMax());
}

void CDialogUnsigned::ShowValue(uint32_t value)
{
    // No range test here; only SetValue clamps, so typed and switched numbers may lie outside the
    // range.
    mSpin->SetValue(static_cast<int32_t>(value));
    UpdateDipswitch();
    UpdateOk();
}

void CDialogUnsigned::UpdateDipswitch()
{
    if (mSpin != nullptr && mDipswitch != nullptr)
        mDipswitch->SetValue(GetValue());
}

void CDialogUnsigned::UpdateOk()
{
    const bool inRange = IsValueInRange();
    mOkButton->SetEnabled(inRange);
    // Empty while the number is in range; otherwise it shows the range, for example "1 - 512".
    mValueLabel->SetText(inRange ? std::string() : std::to_string(GetMin()) + " - " + std::to_string(GetMax()));
}

void CDialogUnsigned::TypeDigit(uint32_t digit)
{
    // The first digit replaces the number and later digits append to it: 51 followed by 2 gives
    // 512. Working in 64 bits keeps the multiplication from wrapping before the comparison.
    uint64_t typed = mDigitsTyped == 0 ? digit : static_cast<uint64_t>(GetValue()) * 10 + digit;
    // With a ten-digit limit, 300000000 followed by 0 would be 3000000000, above 2147483647, so
    // the 0 starts a new number and the counter ends at 1.
    if (typed > kLargestValue)
    {
        // A digit the counter cannot hold after the others starts a new number.
        typed = digit;
        mDigitsTyped = 0;
    }
    ShowValue(static_cast<uint32_t>(typed));
    ++mDigitsTyped;
    // When the maximum is 512, typing 5, 1, 2 gives 512 and resets the counter, so a following 7
    // shows 7.
    if (mDigitsTyped >= GetDigitLimit())
        mDigitsTyped = 0;
}

void CDialogUnsigned::OnButton(CArea* area)
{
    if (area == nullptr)
        return;
    if (area == mOkButton)
    {
        // OK is tested again here, so a click never ends the dialog on an out-of-range number,
        // whatever the button's state.
        if (IsValueInRange())
            SetResult(DIALOG_OK);
    }
    else if (area == mCancelButton)
    {
        SetResult(DIALOG_CANCEL);
    }
    else if (area == mDipswitch)
    {
        // Shown as switched, like a typed number: OK tells whether it is in range.
        ShowValue(mDipswitch->GetValue());
    }
}

void CDialogUnsigned::OnButtonClicked(void* owner, CAreaButton* button)
{
    static_cast<CDialogUnsigned*>(owner)->OnButton(button);
}

void CDialogUnsigned::OnDipChanged(void* owner, CDipswitch* row)
{
    // A switch change is routed through OnButton with the row as the area, which copies the row's
    // value to the counter.
    static_cast<CDialogUnsigned*>(owner)->OnButton(row);
}

void CDialogUnsigned::OnSpinChanged(void* owner, CUpDownSingle*)
{
    CDialogUnsigned* dialog = static_cast<CDialogUnsigned*>(owner);
    // A step button (or an arrow key through it) ends the number being typed.
    dialog->mDigitsTyped = 0;
    dialog->UpdateDipswitch();
    dialog->UpdateOk();
}

void CDialogUnsigned::Layout()
{
    if (mCaptionBar == nullptr)
        return;
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    mCaptionBar->SetHeight(height);
    // The caption is fitted even when other children are missing; layout then stops there.
    FitCaption();
    if (mSpin == nullptr || mOkButton == nullptr || mCancelButton == nullptr || mValueLabel == nullptr)
        return;

    const uint32_t buttonHeight =
        height > kButtonHeightMargin ? (height - kButtonHeightMargin) / kButtonHeightDivisor : 0;
    const int32_t buttonY = static_cast<int32_t>(height - buttonHeight);
    dialogbuttons::PlaceOkCancel(*this, mOkButton, mCancelButton, buttonY, buttonHeight);

    const uint32_t spinWidth = mSpin->GetWidth();
    const uint32_t spinHeight = mSpin->GetHeight();
    // With a DIP row, the spin control sits right after the caption bar to leave room for the row;
    // otherwise it is centred horizontally.
    const int32_t spinX = mDipswitch != nullptr
        ? mCaptionBar->GetX() + static_cast<int32_t>(mCaptionBar->GetWidth()) + kGap
        : std::max(0, Half(width) - Half(spinWidth));
    const int32_t spinY = std::max(0, Half(height) - Half(spinHeight));
    mSpin->SetRect(CRect(spinX, spinY, spinWidth, spinHeight));

    // The label is as wide as the spin control, so the centring offset is zero; it sits kGap below
    // the spin control.
    const uint32_t labelWidth = spinWidth;
    mValueLabel->SetRect(CRect(spinX + Half(spinWidth) - Half(labelWidth),
        spinY + static_cast<int32_t>(spinHeight) + kGap, labelWidth, mValueLabel->GetHeight()));

    if (mDipswitch == nullptr || mDipLabel == nullptr)
        return;
    const int32_t rowX = spinX + static_cast<int32_t>(spinWidth) + kGap;
    const int32_t rowY = std::max(0, Half(height) - Half(mDipswitch->GetHeight()));
    // The row fills the width up to the right edge, clamped at zero so it cannot wrap.
    const uint32_t rowWidth = static_cast<uint32_t>(std::max(0, static_cast<int32_t>(width) - rowX));
    mDipswitch->SetRect(CRect(rowX, rowY, rowWidth, mDipswitch->GetHeight()));
    const uint32_t dipLabelWidth = rowWidth;
    // The DIP label sits directly above the row and is held at y 0 or lower down.
    mDipLabel->SetRect(CRect(rowX + Half(rowWidth) - Half(dipLabelWidth),
        std::max(0, rowY - static_cast<int32_t>(mDipLabel->GetHeight())), dipLabelWidth, mDipLabel->GetHeight()));
}

void CDialogUnsigned::OnKeyDown(uint32_t key, bool& handled)
{
    // A key that the OK/Cancel helper takes ends here, before the arrow and digit tests.
    if (dialogbuttons::PressForKey(key, mOkButton, mCancelButton, handled))
        return;
    if (key == kUp || key == kDown)
    {
        handled = true;
        // An arrow ends the number being typed, so the next digit starts a new one.
        mDigitsTyped = 0;
        if (key == kUp)
            mSpin->StepUp();
        else
            mSpin->StepDown();
    }
    else if (key >= kDigit0 && key <= kDigit9)
    {
        handled = true;
        TypeDigit(key - kDigit0);
    }
}

void CDialogUnsigned::OnKeyUp(uint32_t key, bool& handled)
{
    // The release clicks and sets the result; nothing of the dialog is touched afterwards.
    dialogbuttons::ReleaseForKey(key, mOkButton, mCancelButton, handled);
}
