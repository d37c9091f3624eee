// The OK and Cancel buttons the dialogs share: making them, their places, Enter and Escape.
#include "gui/DialogButtons.h"

#include <algorithm>

#include "gui/ViewButton.h"

namespace dialogbuttons {

CViewButton* MakeButton(CArea* dialog, const std::string& text, CAreaButton::TCallback onClick)
{
    // The dialog is passed as the callback owner, so the static callback can cast the owner back
    // to its dialog.
    CViewButton* button = new CViewButton(dialog, CViewButton::kLookFrame, 0u);
    button->SetOnClick(dialog, onClick);
    button->SetText(text, true, false);
    return button;
}

int32_t PlaceOkCancel(const CArea& dialog, CViewButton* ok, CViewButton* cancel, int32_t buttonY,
    uint32_t buttonHeight, bool okBesideCancel)
{
    // Cancel sits flush with the right edge, clamped at 0. In a 650-wide dialog, Cancel gets x 550
    // and OK gets 550 - 100 - 4 = 446.
    const int32_t cancelX =
        std::max(0, static_cast<int32_t>(dialog.GetWidth()) - static_cast<int32_t>(kButtonWidth));
    cancel->SetRect(CRect(cancelX, buttonY, kButtonWidth, buttonHeight));
    // Without okBesideCancel, OK takes exactly Cancel's rectangle.
    const int32_t okX =
        okBesideCancel ? std::max(0, cancelX - static_cast<int32_t>(kButtonWidth) - kGap) : cancelX;
    ok->SetRect(CRect(okX, buttonY, kButtonWidth, buttonHeight));
    return okX;
}

bool EndForButton(CArea& dialog, const CArea* area, const CViewButton* ok, const CViewButton* cancel)
{
    // For a null area or any area other than the two buttons, the result is left untouched and
    // false is returned.
    if (area == nullptr)
        return false;
    if (area == ok)
        dialog.SetResult(DIALOG_OK);
    else if (area == cancel)
        dialog.SetResult(DIALOG_CANCEL);
    else
        return false;
    return true;
}

bool PressForKey(uint32_t key, CViewButton* ok, CViewButton* cancel, bool& handled)
{
    // handled is only ever set to true, never cleared, so an earlier true from the caller
    // survives.
    if (key == kEnter)
        ok->Press();
    else if (key == kEscape)
        cancel->Press();
    else
        return false;
    handled = true;
    return true;
}

bool ReleaseForKey(uint32_t key, CViewButton* ok, CViewButton* cancel, bool& handled)
{
    if (key != kEnter && key != kEscape)
        return false;
    // handled is set before the release because the release may end or delete the dialog; nothing
    // is written after it.
    handled = true;
    if (key == kEnter)
        ok->Release();
    else
        cancel->Release();
    return true;
}

}  // namespace dialogbuttons
