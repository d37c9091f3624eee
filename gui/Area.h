// The base of every widget, dialog and screen: geometry, the owned tree, painting, input dispatch and modal dialogs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "gui/ScreenTypes.h"
#include "shared/foundation/Observer.h"
#include "shared/values/Colour8.h"
#include "shared/values/Point.h"
#include "shared/values/Rect.h"

class CImage;
class TFontEntry;

// An area's result as a dialog.
enum TDialogResult : int32_t
{
    DIALOG_OPEN = 0,
    DIALOG_OK = 1,
    DIALOG_CANCEL = 2
};

// Alignment codes of the text members: horizontal 0 left, 2 centre, anything
// else right; vertical 0 or 3 top, 2 middle, anything else bottom.
enum : int32_t
{
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_CENTRE = 2,
    ALIGN_TOP = 0,
    ALIGN_BOTTOM = 1,
    ALIGN_MIDDLE = 2
};

// A rectangle in its parent's coordinates with colours, a font, owned
// children, an optional modal dialog and a focus child.
//
// Coordinates: x and y are relative to the parent; points handed to an area
// (input, drawing members) are relative to the area itself. The drawing
// members add the positions of the whole parent chain and call the screen
// primitives, and draw only while the video is ready.
//
// Ownership: an area owns the children it added and its open dialog and
// deletes them; it never deletes an area it did not add.
//
// A dialog's code may replace the dialog (OpenDialog from its own button
// callback, or from OnDialogClose): the replaced dialog is then kept aside
// and deleted at the opener's next DispatchTick (or with the opener), never
// while its code may still be running.
class CArea : public CObserver
{
public:
    static constexpr int32_t kMaxCoordinate = 2048;
    static constexpr int32_t kDefaultFontSize = 12;

    // Every constructor records the parent (not owning, may be null) and does
    // not link the area into the parent's list: AddChild does. Colours come
    // from the parent, or (208, 208, 208) on (10, 10, 10) for a root; the
    // font is the font manager's default at size 12; visible as the parent.
    CArea(CArea* parent, const CRect& rect);  // stored as given, unclamped
    CArea(CArea* parent, uint32_t width, uint32_t height);  // at (0, 0)
    explicit CArea(CArea* parent);  // 40 x 40 at (0, 0)
    // Deletes the open dialog, any replaced dialog kept aside, and every child.
    ~CArea() override;

    CArea(const CArea&) = delete;
    CArea& operator=(const CArea&) = delete;

    // --- Virtual operations, in this order; subclasses append theirs after. ---

    // Draws this area when dirty, then its children; with an open dialog only
    // the dialog is painted.
    virtual void Paint();
    // Layout, then Invalidate: every geometry change goes through it.
    virtual void Relayout();

    // Input dispatch (called on the root by the event loop; points in this
    // area's coordinates). Subclasses override the On... hooks, not these.
    virtual void MouseDown(const CPoint& point, TMouseButton button, bool& handled);
    virtual void MouseMove(const CPoint& point);
    virtual void MouseUp(const CPoint& point);
    virtual void MouseWheel(const CPoint& point, int32_t step, bool& handled);
    virtual void DoubleClick(const CPoint& point, TMouseButton button);
    virtual void KeyDown(uint32_t key, bool& handled);
    virtual void KeyUp(uint32_t key, bool& handled);
    virtual void JoystickAxis(int32_t axis, float value);
    // The dialog's tick and its close, the area's own Tick, every child's.
    virtual void DispatchTick(float seconds);

    // Store when different and Invalidate; then pass the colour on to every
    // child (also when unchanged here).
    virtual void SetForeground(const CColour8& colour);
    virtual void SetBackground(const CColour8& colour);
    virtual void SetTextColour(const CColour8& colour);
    // When changed: the parent is invalidated and loses this area as focus
    // child. Passed on to the dialog and every child; OnShow when changed.
    virtual void SetVisible(bool visible);
    // When changed, Invalidate; passed on to every child.
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    // Marks this visible area, its dialog and its children dirty; a hidden
    // area marks nothing.
    virtual void Invalidate();
    // Stores the font entry (no invalidation).
    virtual void SetFont(TFontEntry* font);
    // When different, store and Invalidate.
    virtual void SetFontSize(int32_t points);
    // Places the children; empty here.
    virtual void Layout();
    // Draws this area alone; here the bounds filled with the background.
    virtual void Draw();

    // Hooks, empty here unless said otherwise.
    virtual void OnMouseDown(const CPoint& point, TMouseButton button);
    virtual void OnMouseMove(const CPoint& point);
    virtual void OnMouseUp(const CPoint& point);
    virtual void OnMouseWheel(const CPoint& point, int32_t step, bool& handled);
    // Calls OnMouseDown with the same arguments.
    virtual void OnDoubleClick(const CPoint& point, TMouseButton button);
    virtual void OnKeyDown(uint32_t key, bool& handled);
    virtual void OnKeyUp(uint32_t key, bool& handled);
    // Reached by BroadcastKeyPress / BroadcastKeyRelease; mods is SDL's mask.
    virtual void OnKeyPress(uint32_t key, uint32_t mods);
    virtual void OnKeyRelease(uint32_t key);
    virtual void OnJoystickAxis(int32_t axis, float value);
    // Per-frame hook (10 times a second in this program).
    virtual void Tick(float seconds);
    // The dialog this area opened has closed (or is being replaced) with the
    // result; it is still alive and may be read. It is deleted afterwards.
    virtual void OnDialogClose(CArea* dialog, TDialogResult result);
    virtual void OnUserEvent(TUserEvent code, bool& handled);
    // SDL's quit event reached the root area: true lets the event loop end; false keeps it
    // running (the area asks the operator first). True here.
    virtual bool OnQuitEvent();
    // After being added to a parent, opened as a dialog, or shown or hidden.
    virtual void OnShow();
    virtual void OnFocusChanged(CArea* focusChild);
    // The bounds shrunk by 4 on every side.
    virtual CRect GetClientRect() const;

    // --- Geometry ---

    int32_t GetX() const { return mX; }
    int32_t GetY() const { return mY; }
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    int32_t GetBottom() const;  // y + height
    CPoint GetPosition() const { return CPoint(mX, mY); }
    CRect GetRect() const;  // (x, y, width, height)
    CRect GetBounds() const;  // (0, 0, width, height)
    // The area's origin on the screen: its position plus every ancestor's.
    CPoint GetScreenPosition() const;

    // Each stores a changed value and calls Relayout. SetX clamps to
    // 0 .. 2048; the others cap at 2048 (a negative y passed as unsigned
    // therefore becomes 2048).
    void SetX(int32_t x);
    void SetY(uint32_t y);
    void SetWidth(uint32_t width);
    void SetHeight(uint32_t height);
    // When anything differs: stores all four as given (unclamped), Relayout,
    // Invalidate, and re-places an open dialog.
    void SetRect(const CRect& rect);
    // Ratio = height / width: narrows the too-long side (SetWidth/SetHeight).
    void SetAspectRatio(float ratio);
    // Whether the point (in the parent's coordinates) lies in GetRect.
    bool HitTest(const CPoint& point) const;
    // The first child in list order containing the point (deep: go on inside
    // it); this area when none does.
    CArea* ChildAt(const CPoint& point, bool deep);

    // --- Tree ---

    // Appends the child to this area's list and takes ownership; with hidden
    // it is hidden first; then its OnShow. Null, this area itself, the open
    // dialog and an area already listed are refused (nothing changes).
    void AddChild(CArea* child, bool hidden = false);
    void AddChild(CArea* parent, CArea* child) = delete;  // AddChild(child) is meant
    // Deletes a listed child (clearing the focus first when it has it) and
    // invalidates; an area that is not listed is left alone.
    void RemoveChild(CArea* child);
    // Deletes the child at index and stores the area in its place; an index
    // outside the list, a null area or an area already listed stores
    // nothing (the area stays the caller's). Then Invalidate.
    void ReplaceChild(uint32_t index, CArea* area);
    // Clears the focus, deletes the open dialog and every child, Invalidate.
    void DeleteChildren();
    CArea* GetChild(uint32_t index) const;  // null outside the list
    uint32_t GetChildCount() const { return static_cast<uint32_t>(mChildren.size()); }
    int32_t IndexOf(const CArea* child) const;  // -1 when not listed
    // This area's index in its parent's list; 0 without a parent.
    int32_t GetIndex() const;
    CArea* GetParent() const { return mParent; }
    // The topmost ancestor, or this area without a parent.
    CArea* GetRoot();
    std::string GetName() const { return mName; }

    // --- Appearance ---

    CColour8 GetForeground() const { return mForeground; }
    CColour8 GetBackground() const { return mBackground; }
    CColour8 GetTextColour() const { return mTextColour; }
    bool IsVisible() const { return mVisible; }
    TFontEntry* GetFont() const { return mFont; }
    int32_t GetFontSize() const { return mFontSize; }
    // Must be drawn at the next paint.
    bool IsDirty() const { return mDirty; }

    // --- Area-relative drawing (only inside Draw) ---

    // Selects this area's font, size and text colour; nothing for "".
    void DrawText(const std::string& text, const CPoint& point, int32_t horizontalAlignment,
        int32_t verticalAlignment, bool horizontal = true);
    // Outline and line: no dirty rectangle of their own.
    void DrawRect(const CRect& rect, const CColour8& colour);
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColour8& colour);
    void FillRect(const CRect& rect, const CColour8& colour);
    void Fill(const CColour8& colour);  // the bounds
    // The disabled look, in the root area's background colour.
    void HatchRect(const CRect& rect, bool horizontalLines);
    void DrawImage(const CPoint& point, const CImage& image);
    void DrawImage(const CImage& image);  // at (0, 0)
    void DrawSurface(const CPoint& point, SDL_Surface* surface);
    // The image pasted at point into a black clip-sized image drawn at the
    // clip rectangle's origin.
    void DrawImageClipped(const CPoint& point, const CImage& image, const CRect& clip);
    // The screen's pixels under the area-relative rectangle into the surface.
    void CopyScreen(const CRect& rect, SDL_Surface* surface);
    // With this area's font and size: the text's width and the line height.
    void GetTextSize(const std::string& text, int32_t& width, int32_t& height);
    void TextLineRect(const std::string& text, CRect& rect);  // (0, 0, width, height)

    // Spreads the areas over the rectangle in a row (horizontal) or a column
    // with gap pixels between neighbours; the last ends flush with the far
    // edge. Gaps wider than the rectangle leave sizes of 0 (never wrap).
    static void ArrangeAreas(const std::vector<CArea*>& areas, const CRect& rect, uint32_t gap,
        bool horizontal);

    // --- Focus ---

    // When different: stores it and calls OnFocusChanged.
    void SetFocusChild(CArea* child);
    // When the child has the focus: SetFocusChild(null).
    void ReleaseFocus(CArea* child);
    // False for null.
    bool HasFocus(const CArea* child) const;
    CArea* GetFocusChild() const { return mFocusChild; }

    // --- Modal dialogs ---

    // Opens the dialog (constructed with this area as parent; not listed as a
    // child) and owns it. An open dialog is closed first: OnDialogClose with
    // its current result, then it is deleted (later, when its own code may be
    // running). The focus is cleared, the dialog placed and shown. Null, or
    // the dialog already open, does nothing.
    void OpenDialog(CArea* dialog, bool fill);
    // Fill: the dialog covers this area. Otherwise this area is dimmed once
    // per dialog (the snapshot is reused when placed again), the dialog
    // centred (at most height - 20 tall) and framed.
    void PlaceDialog();
    CArea* GetDialog() const { return mDialog; }
    TDialogResult GetResult() const { return mResult; }
    // A dialog sets its own result; its opener closes it at its next tick.
    void SetResult(TDialogResult result) { mResult = result; }

    // --- Forwarders: the parent's hook with the point made parent-relative;
    // nothing without a parent. ---

    void PassMouseDown(const CPoint& point, TMouseButton button);
    void PassMouseUp(const CPoint& point);
    void PassMouseMove(const CPoint& point);
    void PassMouseWheel(const CPoint& point, int32_t step, bool& handled);
    void PassDoubleClick(const CPoint& point, TMouseButton button);

    // The event loop's modifier flags.
    static bool IsShiftDown();
    static bool IsCtrlDown();
    static bool IsAltDown();

protected:
    void SetName(const std::string& name) { mName = name; }
    void SetDirty(bool dirty) { mDirty = dirty; }

private:
    void Initialise();
    bool IsListed(const CArea* area) const;
    void DispatchKey(uint32_t key, bool& handled, void (CArea::*route)(uint32_t, bool&),
                     void (CArea::*hook)(uint32_t, bool&));
    // Closes the open dialog for a new one: OnDialogClose, then kept aside.
    void RetireDialog();
    void DeleteRetiredDialogs();
    // Draws the dimmed snapshot under the open dialog, taking it first when
    // this dialog has none yet.
    void DimUnderDialog();

    int32_t mX = 0;
    int32_t mY = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    CColour8 mForeground;
    CColour8 mBackground;
    CColour8 mTextColour;
    TDialogResult mResult = DIALOG_OPEN;
    TFontEntry* mFont = nullptr;
    int32_t mFontSize = kDefaultFontSize;
    bool mEnabled = true;
    std::string mName = "CArea";
    bool mVisible = true;
    CArea* mParent = nullptr;
    CArea* mDialog = nullptr;
    std::vector<CArea*> mChildren;
    CArea* mFocusChild = nullptr;
    bool mDirty = true;
    bool mDialogFillsParent = false;

    // Dialogs replaced while their code may be running, deleted later.
    std::vector<CArea*> mRetiredDialogs;
    // The dimmed snapshot under the open dialog (32-bit), freed on close.
    struct TSurfaceDeleter
    {
        void operator()(SDL_Surface* surface) const;
    };
    std::unique_ptr<SDL_Surface, TSurfaceDeleter> mDialogBackdrop;
};

// Key and user-event broadcasts over a subtree.
// Key press / release: from the area down its chain of open dialogs, then the
// last one reached and its whole subtree (no visibility test).
void BroadcastKeyPress(CArea* area, uint32_t key, uint32_t mods);
void BroadcastKeyRelease(CArea* area, uint32_t key);
// Visible areas only: the open dialog first, then the children in order,
// then the area's own OnUserEvent, until one sets handled.
void BroadcastUserEvent(CArea* area, TUserEvent code, bool& handled);

// Widgets report to their owner through a plain function and an untyped
// owner: called as function(owner, widget, args...), only when the function
// is set (an owner alone calls nothing).
template <typename TFunction, typename... TArgs>
void CallAreaCallback(TFunction function, void* owner, CArea* area, TArgs&&... args)
{
    if (function != nullptr)
        function(owner, area, std::forward<TArgs>(args)...);
}
