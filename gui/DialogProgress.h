// A modal progress dialog: caption bar, progress bar and a Cancel button.
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"

class CAreaButton;
class CCaptionBar;
class CProgressBar;
class CViewButton;

// 400 x 150. Cancel (the button, or Escape, which presses it on key down and
// releases it on key up) ends it with DIALOG_CANCEL; SetDone ends it with
// DIALOG_OK. Enter does nothing: there is no OK button.
class CDialogProgress : public CArea
{
public:
    static constexpr uint32_t kWidth = 400;
    static constexpr uint32_t kHeight = 150;

    CDialogProgress(CArea* parent, const std::string& caption);
    ~CDialogProgress() override;

    void SetProgress(float fraction);
    // The work is finished: the opener's next tick closes the dialog with DIALOG_OK.
    void SetDone();
    // The Cancel button sets DIALOG_CANCEL; any other area does nothing.
    void OnButton(CArea* area);

    CCaptionBar* GetCaptionBar() const { return mCaptionBar; }
    CProgressBar* GetProgressBar() const { return mProgressBar; }
    CViewButton* GetCancelButton() const { return mCancelButton; }

    void Layout() override;
    void OnKeyDown(uint32_t key, bool& handled) override;
    void OnKeyUp(uint32_t key, bool& handled) override;

private:
    static void OnButtonClicked(void* owner, CAreaButton* button);

    CCaptionBar* mCaptionBar = nullptr;
    CProgressBar* mProgressBar = nullptr;
    CViewButton* mCancelButton = nullptr;
};
