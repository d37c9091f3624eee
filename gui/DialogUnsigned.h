// The modal dialog in which the operator sets an unsigned number: spin control, typed digits, arrow keys and an optional DIP-switch row.
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"

class CAreaButton;
class CCaptionBar;
class CDipswitch;
class CLabel;
class CUpDownSingle;
class CUpDownTriple;
class CViewButton;

// 600 x 250; the range starts at 1 to 512. Enter and Escape press OK and
// Cancel on key down and release them on key up; Up and Down step by one
// with the counter's wrap. Digits type a number of at most as many digits as
// the maximum has: the digit after that, or one that would take the number
// past the largest the counter holds (2^31 - 1), starts a new number, and so
// does the first digit after an arrow key or a step button.
//
// A typed or switched number is shown as it is, also outside the range; OK
// is enabled exactly while the number lies within the range (the value label
// shows the range meanwhile), so the dialog never ends with DIALOG_OK on a
// number outside it. The optional DIP-switch row shows the number's low ten
// bits and sets them by clicks.
class CDialogUnsigned : public CArea
{
public:
    static constexpr uint32_t kWidth = 600;
    static constexpr uint32_t kHeight = 250;
    // The largest number the spin control's counter holds.
    static constexpr uint32_t kLargestValue = 0x7FFFFFFF;

    CDialogUnsigned(CArea* parent, bool withDipSwitches);
    ~CDialogUnsigned() override;

    // Translated and shown in capitals; "Set Start Address" until then. A
    // title too long for the bar at its size is set smaller rather than cut.
    void SetCaption(const std::string& text);
    // The preset, pulled into the range: set the limits first, then the preset.
    void SetValue(uint32_t value);
    // Each pulls the number into the new bound.
    void SetMin(uint32_t minimum);
    void SetMax(uint32_t maximum);
    uint32_t GetValue() const;
    uint32_t GetMin() const;
    uint32_t GetMax() const;
    bool IsValueInRange() const;
    // The DIP-switch row, when there is one, shows the number.
    void UpdateDipswitch();
    // OK and Cancel set the result (OK only while the number is in range);
    // the DIP-switch row sets the number to its value.
    void OnButton(CArea* area);

    CCaptionBar* GetCaptionBar() const { return mCaptionBar; }
    CUpDownTriple* GetSpinControl() const { return mSpin; }
    CLabel* GetValueLabel() const { return mValueLabel; }
    CLabel* GetDipLabel() const { return mDipLabel; }
    CDipswitch* GetDipswitch() const { return mDipswitch; }
    CViewButton* GetOkButton() const { return mOkButton; }
    CViewButton* GetCancelButton() const { return mCancelButton; }
    uint32_t GetDigitsTyped() const { return mDigitsTyped; }
    // How many digits a typed number may have: those of the maximum.
    uint32_t GetDigitLimit() const;

    void Layout() override;
    void OnKeyDown(uint32_t key, bool& handled) override;
    void OnKeyUp(uint32_t key, bool& handled) override;

private:
    static void OnButtonClicked(void* owner, CAreaButton* button);
    static void OnDipChanged(void* owner, CDipswitch* row);
    static void OnSpinChanged(void* owner, CUpDownSingle* spin);

    // The number as given (no range test) on the counter and the switches.
    void ShowValue(uint32_t value);
    void TypeDigit(uint32_t digit);
    // OK enabled, and the range shown, by whether the number is in range.
    void UpdateOk();
    void FitCaption();

    CUpDownTriple* mSpin = nullptr;
    CLabel* mValueLabel = nullptr;
    CLabel* mDipLabel = nullptr;
    CViewButton* mOkButton = nullptr;
    CViewButton* mCancelButton = nullptr;
    CDipswitch* mDipswitch = nullptr;
    CCaptionBar* mCaptionBar = nullptr;
    uint32_t mDigitsTyped = 0;
};
