// The hour spin control.
#include "gui/UpDownHour.h"

#include <cstdio>

#include "gui/UpDownDay.h"
#include "gui/ViewButton.h"

CUpDownHour::CUpDownHour(CArea* parent, int32_t orientation) : CArea(parent), mOrientation(orientation)
{
    SetName("CUpDownHour");
    updown::BuildControl(*this, orientation, &CUpDownHour::OnButtonClicked, mUpButton, mDownButton);
}

CUpDownHour::~CUpDownHour()
{
    *mAlive = false;
}

void CUpDownHour::SetHour(int32_t hour)
{
    if (hour == mHour)
        return;
    mHour = hour;
    Refresh();
    Invalidate();
}

std::string CUpDownHour::GetValueText() const
{
    if (mHour == kNoHour)
        return "X";
    char text[16];
    std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(mHour));
    return text;
}

void CUpDownHour::Set23Hour(bool set)
{
    m23Hour = set;
}

void CUpDownHour::SetOnChange(void* owner, TChangeCallback callback)
{
    mOwner = owner;
    mChangeCallback = callback;
}

void CUpDownHour::SetOnStep(void* owner, TStepCallback callback)
{
    mOwner = owner;
    mStepCallback = callback;
}

void CUpDownHour::StepUp()
{
    mUpButton->Press();
    mUpButton->Release();
}

void CUpDownHour::StepDown()
{
    mDownButton->Press();
    mDownButton->Release();
}

void CUpDownHour::Layout()
{
    updown::PlaceStepButtons(*this, mOrientation, mUpButton, mDownButton);
}

void CUpDownHour::Draw()
{
    updown::DrawValue(*this, mOrientation, GetValueText());
}

void CUpDownHour::OnButton(CAreaButton* button)
{
    const std::shared_ptr<bool> alive = mAlive;
    const int32_t limit = m23Hour ? 23 : kNoHour;
    if (button != nullptr && button == mUpButton)
    {
        mHour = mHour >= limit ? 0 : mHour + 1;
        if (mStepCallback != nullptr)
            mStepCallback(mOwner, this, 0);
    }
    else if (button != nullptr && button == mDownButton)
    {
        mHour = mHour <= 0 ? limit : mHour - 1;
        if (mStepCallback != nullptr)
            mStepCallback(mOwner, this, 1);
    }
    // The step callback may have deleted the control.
    if (!*alive)
        return;
    Refresh();
    Invalidate();
    if (mChangeCallback != nullptr)
        mChangeCallback(mOwner, this);
}

void CUpDownHour::Refresh()
{
}

void CUpDownHour::OnButtonClicked(void* owner, CAreaButton* button)
{
    static_cast<CUpDownHour*>(owner)->OnButton(button);
}
