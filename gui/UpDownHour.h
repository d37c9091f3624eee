// A spin control for an hour of the day, with "X" for no hour, drawn between an up and a down button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/Area.h"

class CAreaButton;
class CViewButton;

// Steps through 00 .. 23, X (24) and round again; with the 23-hour flag through
// 00 .. 23 only. A value set directly is kept as given (at or above the limit it
// goes to 00 on the next step up, at or below 0 to the limit on the next step
// down). Each button step calls the step callback (direction 0 up, 1 down), then
// the change callback; both share the owner of the last registration. SetHour
// calls neither.
class CUpDownHour : public CArea
{
public:
    typedef void (*TChangeCallback)(void* owner, CUpDownHour* control);
    typedef void (*TStepCallback)(void* owner, CUpDownHour* control, int32_t direction);

    static constexpr int32_t kNoHour = 24;

    // Orientation 1 is horizontal (120 x 40), any other vertical (40 x 120).
    CUpDownHour(CArea* parent, int32_t orientation);
    ~CUpDownHour() override;

    int32_t GetHour() const { return mHour; }
    // Stores a different value as given, then Refresh and Invalidate.
    void SetHour(int32_t hour);
    // "X" for no hour, else two digits.
    std::string GetValueText() const;

    // Set: the buttons keep to 00 .. 23 and never reach X. Leaves the value as it is.
    void Set23Hour(bool set);
    bool Is23Hour() const { return m23Hour; }

    void SetOnChange(void* owner, TChangeCallback callback);
    void SetOnStep(void* owner, TStepCallback callback);

    // A click of the up or down button, with its sound and its enabled check.
    void StepUp();
    void StepDown();

    CViewButton* GetUpButton() const { return mUpButton; }
    CViewButton* GetDownButton() const { return mDownButton; }
    int32_t GetOrientation() const { return mOrientation; }

    void Layout() override;
    void Draw() override;

    // The click of either button.
    virtual void OnButton(CAreaButton* button);
    // Runs after every change of the value; nothing here.
    virtual void Refresh();

private:
    static void OnButtonClicked(void* owner, CAreaButton* button);

    CViewButton* mUpButton = nullptr;
    CViewButton* mDownButton = nullptr;
    int32_t mHour = 12;
    bool m23Hour = false;
    TChangeCallback mChangeCallback = nullptr;
    TStepCallback mStepCallback = nullptr;
    void* mOwner = nullptr;
    int32_t mOrientation;
    // False once the control is deleted, so a callback may delete it.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
