// The OK and Cancel buttons the dialogs share: making them, their places, Enter and Escape.
#pragma once

#include <cstdint>
#include <string>

#include "gui/AreaButton.h"

class CArea;
class CViewButton;

namespace dialogbuttons {

constexpr uint32_t kEnter = 13;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kButtonWidth = 100;
constexpr int32_t kGap = 4;

// A frame-look button showing the translated text whose click calls the callback with the
// dialog as owner. Not yet a child: the dialog adds it where its order wants it.
CViewButton* MakeButton(CArea* dialog, const std::string& text, CAreaButton::TCallback onClick);
// Cancel in the dialog's right edge at buttonY and OK left of it with a gap, or in Cancel's
// place when okBesideCancel is false; both kButtonWidth wide. Returns OK's x.
int32_t PlaceOkCancel(const CArea& dialog, CViewButton* ok, CViewButton* cancel, int32_t buttonY,
    uint32_t buttonHeight, bool okBesideCancel = true);
// OK ends the dialog with DIALOG_OK, Cancel with DIALOG_CANCEL; true for either.
bool EndForButton(CArea& dialog, const CArea* area, const CViewButton* ok, const CViewButton* cancel);
// Key down: Enter presses OK, Escape presses Cancel (a hidden one too). True, with handled
// set, for either key.
bool PressForKey(uint32_t key, CViewButton* ok, CViewButton* cancel, bool& handled);
// Key up: Enter releases OK, Escape releases Cancel. The release clicks and may end, even
// delete, the dialog: the caller touches nothing of it after a true. True, with handled set,
// for either key.
bool ReleaseForKey(uint32_t key, CViewButton* ok, CViewButton* cancel, bool& handled);

}  // namespace dialogbuttons
