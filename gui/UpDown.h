// Spin controls: a wrapping group counter between auto-repeating step buttons of 1, of 1 and 10, or of 1, 10 and 100.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/Area.h"

class CAreaButton;
class CGroupCounter;
class CViewButton;

// The counter wraps round its bounds (1 to 512 to start). Every button click
// steps it, then (single control only) calls the step callback with direction
// 0 up or 1 down, then the change callback; both callbacks share the owner of
// the last registration, and either may delete the control. Values and bounds
// set directly are stored without a range test and call nothing.
//
// The buttons are tinted icon buttons ("up"/"down", or "right"/"left" across)
// of look 1 that repeat while held. The single control's buttons are left
// enabled until SetUpEnabled or SetDownEnabled takes them over.
class CUpDownSingle : public CArea
{
public:
    typedef void (*TChangeCallback)(void* owner, CUpDownSingle* control);
    typedef void (*TStepCallback)(void* owner, CUpDownSingle* control, int32_t direction);

    static constexpr int32_t kHorizontal = 1;
    static constexpr int32_t kVertical = 0;

    // Orientation 1 is horizontal (120 x 40), any other vertical (40 x 120).
    CUpDownSingle(CArea* parent, int32_t orientation);
    ~CUpDownSingle() override;

    int32_t GetValue() const;
    int32_t GetMin() const;
    int32_t GetMax() const;
    // The counter's setter, then UpdateButtons; no callback.
    void SetValue(int32_t value);
    void SetMin(int32_t minimum);
    void SetMax(int32_t maximum);
    // Take the single control's buttons over from then on.
    void SetUpEnabled(bool enabled);
    void SetDownEnabled(bool enabled);

    void SetOnChange(void* owner, TChangeCallback callback);
    void SetOnStep(void* owner, TStepCallback callback);

    // A click of the +1 or -1 button, with its sound and its enabled check.
    void StepUp();
    void StepDown();

    CGroupCounter* GetCounter() const { return mCounter; }
    CViewButton* GetPlusOneButton() const { return mPlusOne; }
    CViewButton* GetMinusOneButton() const { return mMinusOne; }
    int32_t GetOrientation() const { return mOrientation; }

    void Layout() override;

    // |count| single steps of the counter (wrap and range each time), then the
    // change callback, also for 0; nothing at all while the control is disabled.
    virtual void StepBy(int32_t count);
    // The click of any step button: its step, UpdateButtons, the callbacks.
    virtual void OnButton(CAreaButton* button);
    // Enables the buttons by the control's rule.
    virtual void UpdateButtons();

protected:
    // A tinted, auto-repeating icon button of the "display" page that clicks OnButton.
    CViewButton* AddStepButton(const std::string& icon);
    // The counter stepped by delta, with its wrap and range.
    void StepCounter(int32_t delta);
    // UpdateButtons, then the change callback (which may delete the control).
    void Changed();

    CGroupCounter* mCounter = nullptr;
    CViewButton* mPlusOne = nullptr;
    CViewButton* mMinusOne = nullptr;
    // False once the control is deleted, so a callback may delete it.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

private:
    static void OnButtonClicked(void* owner, CAreaButton* button);

    bool mButtonsFree = true;
    bool mPlusOneEnabled = true;
    bool mMinusOneEnabled = true;
    TChangeCallback mChangeCallback = nullptr;
    TStepCallback mStepCallback = nullptr;
    void* mOwner = nullptr;
    int32_t mOrientation;
};

// Steps of 1 and 10 between 1 and 99; a button that would leave the range is
// disabled, so this control never wraps through its buttons. 156 x 160.
class CUpDownDual : public CUpDownSingle
{
public:
    explicit CUpDownDual(CArea* parent);
    ~CUpDownDual() override;

    // The counter's title.
    void SetTitle(const std::string& text, bool translate);

    CViewButton* GetPlusTenButton() const { return mPlusTen; }
    CViewButton* GetMinusTenButton() const { return mMinusTen; }

    void Layout() override;
    void OnButton(CAreaButton* button) override;
    void UpdateButtons() override;

private:
    CViewButton* mPlusTen = nullptr;
    CViewButton* mMinusTen = nullptr;
};

// Steps of 1, 10 and 100 that always wrap; three digits; the digits in the
// control's foreground colour. 146 x 150.
class CUpDownTriple : public CUpDownSingle
{
public:
    explicit CUpDownTriple(CArea* parent);
    ~CUpDownTriple() override;

    CViewButton* GetPlusHundredButton() const { return mPlusHundred; }
    CViewButton* GetPlusTenButton() const { return mPlusTen; }
    CViewButton* GetMinusHundredButton() const { return mMinusHundred; }
    CViewButton* GetMinusTenButton() const { return mMinusTen; }

    void Layout() override;
    void OnButton(CAreaButton* button) override;
    // All six buttons stay enabled.
    void UpdateButtons() override;

private:
    CViewButton* mPlusHundred = nullptr;
    CViewButton* mPlusTen = nullptr;
    CViewButton* mMinusHundred = nullptr;
    CViewButton* mMinusTen = nullptr;
};
