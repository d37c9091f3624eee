// The message dialog: its children, the layout that grows with its texts, Enter and Escape, the link line.
#include "gui/DialogMessage.h"

#include <algorithm>
#include <utility>

#include "gui/CaptionBar.h"
#include "gui/DialogButtons.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"
#include "shared/foundation/UtilsApplication.h"

namespace {

constexpr uint32_t kButtonHeight = 40;
constexpr int32_t kTextX = 75;
constexpr uint32_t kTextWidth = 500;
constexpr int32_t kMessageY = 60;
// A text label's least height, and the gap below the message and below the second line.
constexpr uint32_t kTextHeight = 30;
constexpr uint32_t kTextGap = 10;
// A label keeps this much of its height free below a wrapped block (its own margin, and one more).
constexpr uint32_t kWrapSlack = 6;
// Texts are measured in a label this tall: more lines than it holds are never shown whole.
constexpr uint32_t kMeasureHeight = 2048;

void OpenThroughApplication(const std::string& target)
{
    gUtilsApplication.Open(target);
}

}  // namespace

CDialogMessage::CDialogMessage(CArea* parent) : CArea(parent, kWidth, kHeight), mLinkOpener(OpenThroughApplication)
{
    SetName("CDialogMessage");
    mCaptionBar = new CCaptionBar(this, false);
    AddChild(mCaptionBar);

    mMessageLabel = new CLabel(this, 1);
    mMessageLabel->SetMouseDownCallback(this, &CDialogMessage::OnLabelDown);
    mMessageLabel->SetAlignment(ALIGN_LEFT);
    AddChild(mMessageLabel);

    mLinkLabel = new CLabel(this, 1);
    mLinkLabel->SetMouseDownCallback(this, &CDialogMessage::OnLabelDown);
    mLinkLabel->SetAlignment(ALIGN_LEFT);
    AddChild(mLinkLabel);

    mOkButton = dialogbuttons::MakeButton(this, "Ok", &CDialogMessage::OnButtonClicked);
    AddChild(mOkButton);

    mCancelButton = dialogbuttons::MakeButton(this, "Cancel", &CDialogMessage::OnButtonClicked);
    AddChild(mCancelButton, true);
    Relayout();
}

CDialogMessage::~CDialogMessage() = default;

void CDialogMessage::SetCaption(const std::string& text, bool translate)
{
    mCaptionBar->SetText(text, translate, true);
}

void CDialogMessage::SetMessage(const std::string& text, bool translate)
{
    mMessageLabel->SetText(text, translate, false);
    FitText();
}

void CDialogMessage::SetLinkText(const std::string& text, bool translate)
{
    mLinkLabel->SetText(text, translate, false);
    FitText();
}

uint32_t CDialogMessage::TextHeight(CLabel* label)
{
    if (label->GetText().empty())
        return kTextHeight;
    label->SetHeight(kMeasureHeight);
    return std::max(kTextHeight, label->GetWrappedImage().GetHeight() + kWrapSlack);
}

void CDialogMessage::FitText()
{
    mMessageLabel->SetHeight(TextHeight(mMessageLabel));
    mLinkLabel->SetHeight(TextHeight(mLinkLabel));
    const uint32_t needed = uint32_t(kMessageY) + mMessageLabel->GetHeight() + kTextGap + mLinkLabel->GetHeight()
                            + kTextGap + kButtonHeight;
    SetHeight(std::max(kHeight, needed));
    Relayout();
}

void CDialogMessage::SetLinkTarget(const std::string& target)
{
    mLinkTarget = target;
    mLinkLabel->SetLinkLook(!target.empty());
}

void CDialogMessage::ShowCancel(bool show)
{
    const bool changed = show != mCancelShown;
    mCancelShown = show;
    mCancelButton->SetVisible(show && IsVisible());
    // OK moves with Cancel, so the two never overlap.
    if (changed)
        Relayout();
}

void CDialogMessage::SetLinkOpener(TLinkOpener opener)
{
    mLinkOpener = opener ? std::move(opener) : TLinkOpener(OpenThroughApplication);
}

void CDialogMessage::OnButton(CArea* area)
{
    if (dialogbuttons::EndForButton(*this, area, mOkButton, mCancelButton))
        return;
    if (area != nullptr && area == mLinkLabel && !mLinkTarget.empty())
    {
        // A copy: the target stays as it was whatever the opener does.
        const std::string target = mLinkTarget;
        mLinkOpener(target);
    }
}

void CDialogMessage::OnButtonClicked(void* owner, CAreaButton* button)
{
    static_cast<CDialogMessage*>(owner)->OnButton(button);
}

void CDialogMessage::OnLabelDown(void* owner, CLabel* label)
{
    static_cast<CDialogMessage*>(owner)->OnButton(label);
}

void CDialogMessage::SetVisible(bool visible)
{
    // The base shows every child with the dialog; a hidden Cancel stays hidden.
    CArea::SetVisible(visible);
    if (mCancelButton != nullptr && mCancelButton->IsVisible() != (visible && mCancelShown))
        mCancelButton->SetVisible(visible && mCancelShown);
}

void CDialogMessage::Layout()
{
    if (mCaptionBar == nullptr || mMessageLabel == nullptr || mLinkLabel == nullptr || mOkButton == nullptr
        || mCancelButton == nullptr)
        return;
    const int32_t height = static_cast<int32_t>(GetHeight());
    mCaptionBar->SetHeight(GetHeight());

    const int32_t buttonY = std::max(0, height - static_cast<int32_t>(kButtonHeight));
    dialogbuttons::PlaceOkCancel(*this, mOkButton, mCancelButton, buttonY, kButtonHeight, mCancelShown);

    mMessageLabel->SetRect(CRect(kTextX, kMessageY, kTextWidth, mMessageLabel->GetHeight()));
    const int32_t linkY = kMessageY + static_cast<int32_t>(mMessageLabel->GetHeight() + kTextGap);
    mLinkLabel->SetRect(CRect(kTextX, linkY, kTextWidth, mLinkLabel->GetHeight()));
}

void CDialogMessage::OnKeyDown(uint32_t key, bool& handled)
{
    // Cancel is pressed also while hidden: Escape always cancels.
    dialogbuttons::PressForKey(key, mOkButton, mCancelButton, handled);
}

void CDialogMessage::OnKeyUp(uint32_t key, bool& handled)
{
    // The release clicks and sets the result; nothing of the dialog is touched afterwards.
    dialogbuttons::ReleaseForKey(key, mOkButton, mCancelButton, handled);
}
