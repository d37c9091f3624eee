// The progress dialog: building, layout, Escape and the two ways it ends.
#include "gui/DialogProgress.h"

#include <algorithm>

#include "gui/CaptionBar.h"
#include "gui/ProgressBar.h"
#include "gui/ViewButton.h"

namespace {

// The only key either handler acts on; any other key returns at once and leaves handled as the
// caller set it.
constexpr uint32_t kEscape = 27;
// Pixels between the caption bar and the progress bar, and again between the progress bar and the
// right edge.
constexpr int32_t kGap = 4;
// The Cancel button's fixed size; Layout pins it to the bottom-right corner.
constexpr uint32_t kButtonWidth = 100;
constexpr uint32_t kButtonHeight = 40;

}  // namespace

// The children are built first and laid out last: Layout returns early while any of the three
// pointers is still null.
CDialogProgress::CDialogProgress(CArea* parent, const std::string& caption) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogProgress");
    mCaptionBar = new CCaptionBar(this, false);
    mCaptionBar->SetText(caption, true, true);
    AddChild(mCaptionBar);
    mProgressBar = new CProgressBar(this);
    AddChild(mProgressBar);
    mCancelButton = new CViewButton(this, CViewButton::kLookFrame, 0u);
    mCancelButton->SetText("Cancel", true, false);
    mCancelButton->SetOnClick(this, &CDialogProgress::OnButtonClicked);
    AddChild(mCancelButton);
    Relayout();
}

CDialogProgress::~CDialogProgress() = default;

void CDialogProgress::SetProgress(float fraction)
{
    // The fraction is passed to the progress bar unchanged, with no clamping here.
    mProgressBar->SetValue(fraction);
}

void CDialogProgress::SetDone()
{
    SetResult(DIALOG_OK);
}

void CDialogProgress::OnButton(CArea* area)
{
    if (area != nullptr && area == mCancelButton)
        SetResult(DIALOG_CANCEL);
}

void CDialogProgress::OnButtonClicked(void* owner, CAreaButton* button)
{
    // Trampoline for the button: owner is the dialog that registered itself with SetOnClick, so
    // the cast gives back this dialog.
    static_cast<CDialogProgress*>(owner)->OnButton(button);
}

void CDialogProgress::Layout()
{
    // Until the constructor has created all three children, a layout touches nothing.
    if (mCaptionBar == nullptr || mProgressBar == nullptr || mCancelButton == nullptr)
        return;
    const int32_t width = static_cast<int32_t>(GetWidth());
    const int32_t height = static_cast<int32_t>(GetHeight());
    mCaptionBar->SetRect(CRect(0, 0, CCaptionBar::kWidth, GetHeight()));
    // The progress bar starts kGap past the caption bar's right edge; a caption bar 40 wide at x 0
    // would give barX 44, and then width 400 - 44 - 4 = 352.
    const int32_t barX = mCaptionBar->GetX() + static_cast<int32_t>(mCaptionBar->GetWidth()) + kGap;
    mProgressBar->SetX(barX);
    // std::max keeps a too-narrow dialog from turning a negative width into a huge unsigned one.
    mProgressBar->SetWidth(static_cast<uint32_t>(std::max(0, width - barX - kGap)));
    // In the 400 x 150 dialog the button lands at (300, 110).
    mCancelButton->SetRect(CRect(width - static_cast<int32_t>(kButtonWidth), height - static_cast<int32_t>(kButtonHeight),
        kButtonWidth, kButtonHeight));
}

void CDialogProgress::OnKeyDown(uint32_t key, bool& handled)
{
    if (key != kEscape)
        return;
    // Escape presses on key down and releases on key up, so it behaves like a click on the button.
    mCancelButton->Press();
    handled = true;
}

void CDialogProgress::OnKeyUp(uint32_t key, bool& handled)
{
    if (key != kEscape)
        return;
    // Set before Release, because releasing clicks and may end the dialog.
    handled = true;
    // The release clicks, which may end the dialog; nothing of it is touched afterwards.
    mCancelButton->Release();
}
