// A check box with a label beside it: toggles on a press and plays a sound.
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"

class CLabel;

// States: 0 clear, 1 checked, 2 checked and hatched. A press toggles
// (2 goes to 0), plays "positive" and calls the change function; a disabled
// check box plays "negative" and stays as it is. Sounds are skipped without
// an audio manager; the toggle is not.
class CCheckbox : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CCheckbox* checkbox, TMouseButton button);

    static constexpr uint32_t kDefaultBoxSize = 40;
    static constexpr uint32_t kLabelGap = 5;

    explicit CCheckbox(CArea* parent);
    ~CCheckbox() override;

    int32_t GetState() const { return mState; }
    void SetState(int32_t state);
    bool IsChecked() const { return mState == 1 || mState == 2; }
    void SetChecked(bool checked);
    void SetText(const std::string& text, bool translate = false);
    std::string GetText() const;
    // Takes effect at the next layout.
    void SetBoxSize(uint32_t pixels);
    uint32_t GetBoxSize() const { return mBoxSize; }
    CRect GetBoxRect() const { return mBoxRect; }
    CLabel* GetLabel() const { return mLabel; }
    void SetOnChange(void* owner, TCallback callback);

    // The own mouse-down at (0, 0) with the left button; the mouse-up (which does nothing).
    void Press();
    void Release();

    void SetForeground(const CColour8& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, TMouseButton button) override;

private:
    std::string mPressSound = "positive";
    std::string mRefusedSound = "negative";
    CLabel* mLabel = nullptr;
    int32_t mState = 0;
    TCallback mOnChange = nullptr;
    void* mChangeOwner = nullptr;
    uint32_t mBoxSize = kDefaultBoxSize;
    CRect mBoxRect;
    CImage mFrame;
};
