// A vertical scroll bar: a track and a grip standing for the position and the visible share of a list.
#pragma once

#include <cstdint>

#include "gui/Area.h"
#include "shared/resources/Image.h"
#include "shared/resources/Surface.h"

// The operator drags the grip, or presses on the track to make the grip's top
// jump to the pointer. The owner hears of every position change through one
// callback. Total, position and visible are set together by SetRange.
class CScrollbar : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CScrollbar* scrollbar);

    // The shortest grip, in pixels.
    static constexpr int32_t kMinGripLength = 30;
    // Look 1 draws track and grip from glyph frames; any other value plainly.
    static constexpr int32_t kGlyphLook = 1;

    // 40 x 100, glyph look, no callback, end marks off, end length 35.
    explicit CScrollbar(CArea* parent);
    ~CScrollbar() override;

    // Tints track and grip again.
    void SetForeground(const CColour8& colour) override;
    // Renders the track, then the grip.
    void Layout() override;
    void Draw() override;
    // Left button only: on the grip it grabs it, elsewhere the grip's top
    // jumps to the pointer and the owner is called.
    void OnMouseDown(const CPoint& point, TMouseButton button) override;
    // While held: grabs the grip once the pointer reaches it; while dragging
    // follows the pointer and calls the owner on every move.
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point) override;

    // Stores the three; a position past total - visible is pulled back to it
    // (and the owner called). With visible above total the position is kept.
    void SetRange(uint32_t total, uint32_t visible, uint32_t position);
    uint32_t GetTotal() const { return mTotal; }
    uint32_t GetPosition() const { return mPosition; }
    uint32_t GetVisible() const { return mVisible; }
    bool CanScrollUp() const;
    bool CanScrollDown() const;

    void SetCallback(void* owner, TCallback callback);
    // Takes effect at the next layout.
    void SetEndsShown(bool shown) { mEndsShown = shown; }
    bool GetEndsShown() const { return mEndsShown; }
    // Where the upper end mark's lower line is drawn; a change lays out again.
    void SetEndLength(int32_t length);
    int32_t GetEndLength() const { return mEndLength; }
    // A change lays out again.
    void SetLook(int32_t look);
    int32_t GetLook() const { return mLook; }

    // The grip in the bar's coordinates; height 0 with total 0.
    CRect GetGripRect() const;
    // Sets the position for a grip whose top is at y.
    void SetPositionFromY(int32_t y);

    bool IsHeld() const { return mHeld; }
    bool IsDragging() const { return mDragging; }

private:
    void RenderTrack();
    void RenderGrip();
    void Grab(const CPoint& point);
    void CallBack();

    uint32_t mTotal = 0;
    uint32_t mPosition = 0;
    uint32_t mVisible = 0;
    CPoint mGrabOffset;
    int32_t mLook = kGlyphLook;
    bool mHeld = false;
    bool mDragging = false;
    bool mEndsShown = false;
    CImage mTrack;
    CImage mGrip;
    // The track with the grip on it as last drawn; made again after the track or the grip is
    // rendered anew or the position set from the mouse.
    CSurface mPicture;
    bool mPictureValid = false;
    void* mOwner = nullptr;
    TCallback mCallback = nullptr;
    int32_t mEndLength = 35;
};
