// The area tree's input dispatch, tick, focus, broadcasts and modal dialogs.
#include "gui/Area.h"

#include "gui/AudioManager.h"
#include "gui/Draw.h"
#include "gui/Screen.h"
#include "shared/foundation/Globals.h"
#include "shared/resources/Surface.h"

namespace {

// An opened dialog keeps this much of its opener's height free.
constexpr uint32_t kDialogHeightMargin = 20;
// Brightness factor for the snapshot behind a centred dialog, and for the background filled where
// that snapshot falls short.
constexpr float kDimming = 0.5f;
// The outer two frame rings use the dialog's foreground at this brightness.
constexpr float kFrameShade = 0.6f;

}  // namespace

// --- Mouse ---

void CArea::MouseDown(const CPoint& point, TMouseButton button, bool& handled)
{
    if (!mVisible)
        return;
    // With a dialog open only the dialog takes presses, in its own coordinates. A press outside it
    // plays the refusal and reaches nothing beneath.
    if (mDialog != nullptr)
    {
        if (mDialog->HitTest(point))
            mDialog->MouseDown(point - mDialog->GetPosition(), button, handled);
        else
            PlayRefused();
        return;
    }
    if (handled)
        return;
    // Topmost first. A copy: a handler may change the list.
    const std::vector<CArea*> children = mChildren;
    // Reverse order visits the child painted last, the topmost, first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CArea* child = *it;
        // Each copied entry is checked with IsListed before use, since a handler may have changed
        // the list.
        if (!IsListed(child) || !child->HitTest(point))
            continue;
        // Except under the one application value tested here, focus follows the press. MouseUp and
        // MouseMove then route to that focus child.
        if (gApplication != APPLICATION_GARVO)
            SetFocusChild(child);
        child->MouseDown(point - child->GetPosition(), button, handled);
        if (handled)
            return;
    }
    // No child handled the press, so this area clears its children's focus, claims the event and
    // runs its own hook.
    SetFocusChild(nullptr);
    handled = true;
    OnMouseDown(point, button);
}

// Double clicks carry no handled flag: the first visible child under the point takes it and gets
// focus, whatever it does with it.
void CArea::DoubleClick(const CPoint& point, TMouseButton button)
{
    if (mDialog != nullptr)
    {
        if (mDialog->HitTest(point))
            mDialog->DoubleClick(point - mDialog->GetPosition(), button);
        else
            PlayRefused();
        return;
    }
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
    {
        CArea* child = *it;
        if (child->mVisible && child->HitTest(point))
        {
            SetFocusChild(child);
            child->DoubleClick(point - child->GetPosition(), button);
            return;
        }
    }
    SetFocusChild(nullptr);
    OnDoubleClick(point, button);
}

// Releases follow focus, not position, so the child that took the press gets its release even when
// the pointer has left it.
void CArea::MouseUp(const CPoint& point)
{
    if (!mVisible)
        return;
    if (mDialog != nullptr)
        mDialog->MouseUp(point - mDialog->GetPosition());
    else if (mFocusChild != nullptr)
        mFocusChild->MouseUp(point - mFocusChild->GetPosition());
    else
        OnMouseUp(point);
}

void CArea::MouseMove(const CPoint& point)
{
    if (!mVisible)
        return;
    if (mDialog != nullptr)
        mDialog->MouseMove(point - mDialog->GetPosition());
    else if (mFocusChild != nullptr)
        mFocusChild->MouseMove(point - mFocusChild->GetPosition());
    else
        OnMouseMove(point);
}

// Only the topmost visible child under the point gets the wheel. If it leaves it unhandled, this
// area's own hook gets it next.
void CArea::MouseWheel(const CPoint& point, int32_t step, bool& handled)
{
    if (!mVisible)
        return;
    if (mDialog != nullptr)
    {
        // A wheel outside the open dialog is ignored without the refusal sound.
        if (mDialog->HitTest(point))
            mDialog->MouseWheel(point - mDialog->GetPosition(), step, handled);
        return;
    }
    if (handled)
        return;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
    {
        CArea* child = *it;
        if (child->mVisible && child->HitTest(point))
        {
            child->MouseWheel(point - child->GetPosition(), step, handled);
            break;
        }
    }
    if (!handled)
        OnMouseWheel(point, step, handled);
}

// --- Keys and joystick ---

// Keys go to the open dialog alone, else depth first to the visible children in
// paint order, and last to this area's own hook, until one handles them.
void CArea::DispatchKey(uint32_t key, bool& handled, void (CArea::*route)(uint32_t, bool&),
                        void (CArea::*hook)(uint32_t, bool&))
{
    if (mDialog != nullptr)
    {
        (mDialog->*route)(key, handled);
        return;
    }
    const std::vector<CArea*> children = mChildren;
    for (CArea* child : children)
    {
        // Checked before each child, so a handled key stops the walk at once.
        if (handled)
            return;
        if (IsListed(child) && child->mVisible)
            (child->*route)(key, handled);
    }
    if (!handled)
        (this->*hook)(key, handled);
}

void CArea::KeyDown(uint32_t key, bool& handled)
{
    // The route is KeyDown itself, so each child dispatches recursively to its own dialog,
    // children and hook.
    DispatchKey(key, handled, &CArea::KeyDown, &CArea::OnKeyDown);
}

void CArea::KeyUp(uint32_t key, bool& handled)
{
    DispatchKey(key, handled, &CArea::KeyUp, &CArea::OnKeyUp);
}

// Joystick input is broadcast: this area's hook first, then every child whatever its visibility.
// An open dialog takes it instead of both.
void CArea::JoystickAxis(int32_t axis, float value)
{
    if (mDialog != nullptr)
    {
        mDialog->JoystickAxis(axis, value);
        return;
    }
    OnJoystickAxis(axis, value);
    for (CArea* child : mChildren)
        child->JoystickAxis(axis, value);
}

// --- Tick ---

void CArea::DispatchTick(float seconds)
{
    // Dialogs replaced during the last event: their code has finished now.
    DeleteRetiredDialogs();
    if (mDialog != nullptr)
    {
        mDialog->DispatchTick(seconds);
        // The dialog's tick may have replaced it; the one open now is judged.
        CArea* dialog = mDialog;
        // Any result other than DIALOG_OPEN means the dialog has closed.
        if (dialog != nullptr && dialog->GetResult() != DIALOG_OPEN)
        {
            // Detached first, so OnDialogClose may open the next dialog (which
            // then reuses the dimmed snapshot).
            mDialog = nullptr;
            OnDialogClose(dialog, dialog->GetResult());
            // Deleted at once here, since its tick has returned. OpenDialog retires dialogs
            // instead, because their code may still be running.
            delete dialog;
            // The dimmed backdrop is dropped only if OnDialogClose opened no new dialog.
            if (mDialog == nullptr)
                mDialogBackdrop.reset();
            Invalidate();
        }
    }
    // This area and its children tick even while a dialog is open; only input goes to the dialog
    // alone.
    Tick(seconds);
    const std::vector<CArea*> children = mChildren;
    for (CArea* child : children)
    {
        if (IsListed(child))
            child->DispatchTick(seconds);
    }
}

// --- Hooks ---

void CArea::OnMouseDown(const CPoint&, TMouseButton) {}
void CArea::OnMouseMove(const CPoint&) {}
void CArea::OnMouseUp(const CPoint&) {}
void CArea::OnMouseWheel(const CPoint&, int32_t, bool&) {}

// By default a double click acts as a second press.
void CArea::OnDoubleClick(const CPoint& point, TMouseButton button)
{
    OnMouseDown(point, button);
}

void CArea::OnKeyDown(uint32_t, bool&) {}
void CArea::OnKeyUp(uint32_t, bool&) {}
void CArea::OnKeyPress(uint32_t, uint32_t) {}
void CArea::OnKeyRelease(uint32_t) {}
void CArea::OnJoystickAxis(int32_t, float) {}
void CArea::Tick(float) {}
void CArea::OnDialogClose(CArea*, TDialogResult) {}
void CArea::OnUserEvent(TUserEvent, bool&) {}
bool CArea::OnQuitEvent() { return true; }
void CArea::OnShow() {}
void CArea::OnFocusChanged(CArea*) {}

// --- Focus ---

void CArea::SetFocusChild(CArea* child)
{
    // Re-setting the same focus child does not call OnFocusChanged.
    if (child == mFocusChild)
        return;
    mFocusChild = child;
    OnFocusChanged(child);
}

// A child can give up focus only when it holds it.
void CArea::ReleaseFocus(CArea* child)
{
    if (child == mFocusChild)
        SetFocusChild(nullptr);
}

bool CArea::HasFocus(const CArea* child) const
{
    return child != nullptr && child == mFocusChild;
}

// --- Forwarders ---

void CArea::PassMouseDown(const CPoint& point, TMouseButton button)
{
    // Pass forwarders hand the event to the parent's hook, not its dispatch, in parent
    // coordinates. Point (3, 4) in a child at (10, 20) becomes (13, 24).
    if (mParent != nullptr)
        mParent->OnMouseDown(point + GetPosition(), button);
}

void CArea::PassMouseUp(const CPoint& point)
{
    if (mParent != nullptr)
        mParent->OnMouseUp(point + GetPosition());
}

void CArea::PassMouseMove(const CPoint& point)
{
    if (mParent != nullptr)
        mParent->OnMouseMove(point + GetPosition());
}

void CArea::PassMouseWheel(const CPoint& point, int32_t step, bool& handled)
{
    if (mParent != nullptr)
        mParent->OnMouseWheel(point + GetPosition(), step, handled);
}

void CArea::PassDoubleClick(const CPoint& point, TMouseButton button)
{
    if (mParent != nullptr)
        mParent->OnDoubleClick(point + GetPosition(), button);
}

bool CArea::IsShiftDown() { return ::IsShiftDown(); }
bool CArea::IsCtrlDown() { return ::IsCtrlDown(); }
bool CArea::IsAltDown() { return ::IsAltDown(); }

// --- Modal dialogs ---

void CArea::OpenDialog(CArea* dialog, bool fill)
{
    // Refuses null, the current dialog, the area itself or one of its listed children.
    if (dialog == nullptr || dialog == mDialog || dialog == this || IsListed(dialog))
        return;
    // OnDialogClose of the old dialog may itself have opened one.
    while (mDialog != nullptr)
        RetireDialog();
    mDialog = dialog;
    mDialogFillsParent = fill;
    // Focus is cleared so that releases and moves route to the dialog.
    SetFocusChild(nullptr);
    PlaceDialog();
    dialog->OnShow();
}

// The old dialog is not deleted here, since its own code may be on the stack. DispatchTick deletes
// it at its next start.
void CArea::RetireDialog()
{
    CArea* old = mDialog;
    mDialog = nullptr;
    // Kept aside before the hook runs, so nothing can delete it twice.
    mRetiredDialogs.push_back(old);
    OnDialogClose(old, old->GetResult());
}

void CArea::DeleteRetiredDialogs()
{
    // Repeats until a pass leaves the list empty.
    while (!mRetiredDialogs.empty())
    {
        std::vector<CArea*> retired;
        retired.swap(mRetiredDialogs);
        for (CArea* dialog : retired)
            delete dialog;
    }
}

void CArea::PlaceDialog()
{
    CArea* dialog = mDialog;
    if (dialog == nullptr)
        return;
    // A filling dialog covers the whole area, with no dimming, centring or frame.
    if (mDialogFillsParent)
    {
        dialog->SetRect(CRect(0, 0, mWidth, mHeight));
        return;
    }
    DimUnderDialog();
    // Width 800 and dialog 300 give x 250. A dialog wider than the area gives a negative value,
    // which is clamped to 0.
    const int64_t centreX = static_cast<int64_t>(mWidth / 2) - dialog->GetWidth() / 2;
    dialog->SetX(static_cast<int32_t>(std::max<int64_t>(centreX, 0)));
    // Height 600 and dialog 700: the dialog shrinks to 580, and y then becomes 300 − 290 = 10.
    if (mHeight >= kDialogHeightMargin && dialog->GetHeight() > mHeight - kDialogHeightMargin)
        dialog->SetHeight(mHeight - kDialogHeightMargin);
    const int64_t centreY = static_cast<int64_t>(mHeight / 2) - dialog->GetHeight() / 2;
    dialog->SetY(static_cast<uint32_t>(std::max<int64_t>(centreY, 0)));
    CRect frame = dialog->GetRect();
    const CColour8 inner = dialog->GetBackground();
    const CColour8 outer = dialog->GetForeground() * kFrameShade;
    // Five one-pixel rings around the dialog: the three inner ones in its background, the outer
    // two in shaded foreground.
    for (int ring = 1; ring <= 5; ++ring)
    {
        frame.Inflate(1);
        DrawRect(frame, ring <= 3 ? inner : outer);
    }
}

void CArea::DimUnderDialog()
{
    if (!mDialogBackdrop)
    {
        // Taken once per dialog: placing it again must not dim the dimmed picture.
        CSurface snapshot(mWidth, mHeight);
        // If no surface could be made, nothing is dimmed or drawn.
        if (snapshot.GetSurface() == nullptr)
            return;
        CopyScreen(GetBounds(), snapshot.GetSurface());
        snapshot.ScaleBrightness(kDimming);
        // The dimmed snapshot is converted into a surface the backdrop owns and keeps for redraws.
        mDialogBackdrop.reset(SDL_ConvertSurface(snapshot.GetSurface(), snapshot.GetSurface()->format,
            SDL_SWSURFACE));
        if (!mDialogBackdrop)
            return;
    }
    // The area may have grown since: what the snapshot does not cover is
    // dimmed background.
    if (static_cast<uint32_t>(mDialogBackdrop->w) < mWidth || static_cast<uint32_t>(mDialogBackdrop->h) < mHeight)
        FillRect(GetBounds(), mBackground * kDimming);
    DrawSurface(CPoint(0, 0), mDialogBackdrop.get());
}

// --- Broadcasts ---

void BroadcastKeyPress(CArea* area, uint32_t key, uint32_t mods)
{
    if (area == nullptr)
        return;
    // Key presses go to the innermost open dialog only. Each child again passes on to its own
    // dialog, and visibility is not checked.
    while (area->GetDialog() != nullptr)
        area = area->GetDialog();
    area->OnKeyPress(key, mods);
    for (uint32_t i = 0; i < area->GetChildCount(); ++i)
        BroadcastKeyPress(area->GetChild(i), key, mods);
}

void BroadcastKeyRelease(CArea* area, uint32_t key)
{
    if (area == nullptr)
        return;
    while (area->GetDialog() != nullptr)
        area = area->GetDialog();
    area->OnKeyRelease(key);
    for (uint32_t i = 0; i < area->GetChildCount(); ++i)
        BroadcastKeyRelease(area->GetChild(i), key);
}

void BroadcastUserEvent(CArea* area, TUserEvent code, bool& handled)
{
    // Hidden areas are skipped. The dialog comes first, then the children, then the area's own
    // hook, stopping as soon as one handles the event.
    if (area == nullptr || !area->IsVisible())
        return;
    if (area->GetDialog() != nullptr)
    {
        BroadcastUserEvent(area->GetDialog(), code, handled);
        if (handled)
            return;
    }
    for (uint32_t i = 0; i < area->GetChildCount() && !handled; ++i)
        BroadcastUserEvent(area->GetChild(i), code, handled);
    if (!handled)
        area->OnUserEvent(code, handled);
}
