// The base of the day and hour spin controls: a value drawn between two step buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/Area.h"
#include "gui/ViewButton.h"

class CAreaButton;

// The parts the day and hour controls share: two auto-repeating buttons with
// "up"/"down" (vertical) or "right"/"left" (horizontal) icons, their places, and
// the value drawn between them.
namespace updown {

constexpr int32_t kHorizontal = 1;
constexpr int32_t kButtonSize = 40;
constexpr int32_t kFontSize = 24;

// An untinted icon button of look 1 that clicks the callback with the control as owner,
// added to the control.
CViewButton* AddStepButton(CArea* control, const std::string& icon, void (*callback)(void*, CAreaButton*));
// Adds both step buttons, sets the value's font and colour and sizes the control: 120 x 40
// horizontal, 40 x 120 vertical.
void BuildControl(CArea& control, int32_t orientation, void (*callback)(void*, CAreaButton*), CViewButton*& up,
    CViewButton*& down);
// Vertical: up at the top, down at the bottom; horizontal: down on the left, up on the right.
void PlaceStepButtons(CArea& control, int32_t orientation, CArea* up, CArea* down);
// Foreground lines along the long sides, background inside, the text centred.
void DrawValue(CArea& control, int32_t orientation, const std::string& text);

}  // namespace updown

// A spin control whose value TControl holds: TControl gives the value's text in GetValueText
// and moves it one step in StepValue (direction 0 up, 1 down). Each button step calls the step
// callback, then the change callback; both share the owner of the last registration.
template <typename TControl>
class CUpDownValue : public CArea
{
public:
    typedef void (*TChangeCallback)(void* owner, TControl* control);
    typedef void (*TStepCallback)(void* owner, TControl* control, int32_t direction);

    // Orientation 1 is horizontal (120 x 40), any other vertical (40 x 120).
    CUpDownValue(CArea* parent, int32_t orientation, const char* name) : CArea(parent), mOrientation(orientation)
    {
        SetName(name);
        updown::BuildControl(*this, orientation, &CUpDownValue::OnButtonClicked, mUpButton, mDownButton);
    }
    ~CUpDownValue() override { *mAlive = false; }

    void SetOnChange(void* owner, TChangeCallback callback)
    {
        mOwner = owner;
        mChangeCallback = callback;
    }
    void SetOnStep(void* owner, TStepCallback callback)
    {
        mOwner = owner;
        mStepCallback = callback;
    }

    // A click of the up or down button, with its sound and its enabled check.
    void StepUp()
    {
        mUpButton->Press();
        mUpButton->Release();
    }
    void StepDown()
    {
        mDownButton->Press();
        mDownButton->Release();
    }

    CViewButton* GetUpButton() const { return mUpButton; }
    CViewButton* GetDownButton() const { return mDownButton; }
    int32_t GetOrientation() const { return mOrientation; }

    void Layout() override { updown::PlaceStepButtons(*this, mOrientation, mUpButton, mDownButton); }
    void Draw() override { updown::DrawValue(*this, mOrientation, Control()->GetValueText()); }

    // The click of either button.
    virtual void OnButton(CAreaButton* button)
    {
        const std::shared_ptr<bool> alive = mAlive;
        int32_t direction = -1;
        if (button != nullptr && button == mUpButton)
            direction = 0;
        else if (button != nullptr && button == mDownButton)
            direction = 1;
        if (direction >= 0)
        {
            Control()->StepValue(direction);
            if (mStepCallback != nullptr)
                mStepCallback(mOwner, Control(), direction);
        }
        // The step callback may have deleted the control.
        if (!*alive)
            return;
        Refresh();
        Invalidate();
        if (mChangeCallback != nullptr)
            mChangeCallback(mOwner, Control());
    }
    // Runs after every change of the value; nothing here.
    virtual void Refresh() {}

protected:
    // Stores a different value as given, then Refresh and Invalidate.
    template <typename T>
    void StoreValue(T& member, T value)
    {
        if (value == member)
            return;
        member = value;
        Refresh();
        Invalidate();
    }

private:
    TControl* Control() { return static_cast<TControl*>(this); }
    const TControl* Control() const { return static_cast<const TControl*>(this); }
    static void OnButtonClicked(void* owner, CAreaButton* button)
    {
        static_cast<CUpDownValue*>(owner)->OnButton(button);
    }

    CViewButton* mUpButton = nullptr;
    CViewButton* mDownButton = nullptr;
    TChangeCallback mChangeCallback = nullptr;
    TStepCallback mStepCallback = nullptr;
    void* mOwner = nullptr;
    int32_t mOrientation;
    // False once the control is deleted, so a callback may delete it.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
