// A spin control for a day of the month, with "X" for no day, drawn between an up and a down button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/Area.h"

class CAreaButton;
class CViewButton;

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

// Steps through X (0), 1 .. 31 and round again; a value set directly is kept as
// given (a day above 31 goes to X on the next step up). Each button step calls
// the step callback (direction 0 up, 1 down), then the change callback; both
// share the owner of the last registration. SetDay calls neither.
class CUpDownDay : public CArea
{
public:
    typedef void (*TChangeCallback)(void* owner, CUpDownDay* control);
    typedef void (*TStepCallback)(void* owner, CUpDownDay* control, int32_t direction);

    static constexpr uint32_t kNoDay = 0;
    static constexpr uint32_t kLastDay = 31;

    // Orientation 1 is horizontal (120 x 40), any other vertical (40 x 120).
    CUpDownDay(CArea* parent, int32_t orientation);
    ~CUpDownDay() override;

    uint32_t GetDay() const { return mDay; }
    // Stores a different value as given, then Refresh and Invalidate.
    void SetDay(uint32_t day);
    // "X" for no day, else the number.
    std::string GetValueText() const;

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
    uint32_t mDay = 1;
    TChangeCallback mChangeCallback = nullptr;
    TStepCallback mStepCallback = nullptr;
    void* mOwner = nullptr;
    int32_t mOrientation;
    // False once the control is deleted, so a callback may delete it.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
