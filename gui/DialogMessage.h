// The modal message box: caption bar, a message line, a second line that can be a link, "Ok" and an optional "Cancel".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/Area.h"

class CAreaButton;
class CCaptionBar;
class CLabel;
class CViewButton;

// 650 x 200, taller when its texts need it: the message and the second line are
// wrapped over as many lines as they take (a line feed starts a new one) and
// drawn whole. OK ends it with DIALOG_OK, Cancel with DIALOG_CANCEL. Enter and
// Escape press OK and Cancel on key down and release them on key up, so the
// result comes with the key's release; Escape cancels also while Cancel is
// hidden. Cancel sits in the bottom-right corner and OK left of it, or OK
// alone in the corner while Cancel is hidden.
//
// A click on the second line opens its link target, when one is set, and
// leaves the dialog open. Targets go only to the link opener, by default the
// application utilities' Open, which opens web links alone.
class CDialogMessage : public CArea
{
public:
    typedef std::function<void(const std::string& target)> TLinkOpener;

    static constexpr uint32_t kWidth = 650;
    static constexpr uint32_t kHeight = 200;

    explicit CDialogMessage(CArea* parent);
    ~CDialogMessage() override;

    // Always shown in capitals, never shortened: the caption must fit the bar (a 200-pixel
    // dialog's bar at the least).
    void SetCaption(const std::string& text, bool translate = false);
    // Each makes the labels and the dialog as tall as the texts need.
    void SetMessage(const std::string& text, bool translate = false);
    void SetLinkText(const std::string& text, bool translate = false);
    // The link look is on exactly while the target is not empty.
    void SetLinkTarget(const std::string& target);
    std::string GetLinkTarget() const { return mLinkTarget; }
    // Shows or hides Cancel and lays the buttons out again.
    void ShowCancel(bool show);
    // Replaces how link targets are opened (tests record them); an empty
    // opener restores the application utilities' Open.
    void SetLinkOpener(TLinkOpener opener);

    // OK and Cancel set the result; the link line with a target opens it;
    // anything else does nothing.
    void OnButton(CArea* area);

    CViewButton* GetOkButton() const { return mOkButton; }
    CViewButton* GetCancelButton() const { return mCancelButton; }
    CCaptionBar* GetCaptionBar() const { return mCaptionBar; }
    CLabel* GetMessageLabel() const { return mMessageLabel; }
    CLabel* GetLinkLabel() const { return mLinkLabel; }

    // Keeps Cancel hidden (and laid out as such) when the dialog is shown again.
    void SetVisible(bool visible) override;
    void Layout() override;
    void OnKeyDown(uint32_t key, bool& handled) override;
    void OnKeyUp(uint32_t key, bool& handled) override;

private:
    // The label's height for its whole wrapped text, at least a line's.
    static uint32_t TextHeight(CLabel* label);
    // Sizes the labels to their texts and the dialog to the labels.
    void FitText();
    static void OnButtonClicked(void* owner, CAreaButton* button);
    static void OnLabelDown(void* owner, CLabel* label);

    CViewButton* mOkButton = nullptr;
    CViewButton* mCancelButton = nullptr;
    CCaptionBar* mCaptionBar = nullptr;
    CLabel* mMessageLabel = nullptr;
    CLabel* mLinkLabel = nullptr;
    std::string mLinkTarget;
    bool mCancelShown = false;
    TLinkOpener mLinkOpener;
};
