// The vertical scroll bar: grip geometry, mouse handling and the track and grip images.
#include "gui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "gui/Draw.h"
#include "shared/resources/GlyphManager.h"

namespace {

constexpr const char* kGlyphPage = "display";
// Each end mark is pasted at x = 0 to 9, one pixel apart, so it spreads nine pixels wider than the
// glyph.
constexpr int32_t kEndMarkRepeat = 10;

}  // namespace

CScrollbar::CScrollbar(CArea* parent) : CArea(parent, 40, 100)
{
    SetName("CScrollbar");
    Layout();
}

CScrollbar::~CScrollbar() = default;

void CScrollbar::SetForeground(const CColour8& colour)
{
    CArea::SetForeground(colour);
    Relayout();
}

void CScrollbar::Layout()
{
    RenderTrack();
    RenderGrip();
}

void CScrollbar::SetRange(uint32_t total, uint32_t visible, uint32_t position)
{
    mTotal = total;
    mVisible = visible;
    mPosition = position;
    // Unsigned on purpose: with visible above total nothing limits the position.
    const uint32_t last = total - visible;
    // Example: total 100, visible 20, position 90 gives last 80, so the position becomes 80 and
    // the owner is called.
    const bool pulledBack = last < mPosition;
    if (pulledBack)
        mPosition = last;
    RenderGrip();
    Invalidate();
    // Last: the owner may change this bar again.
    if (pulledBack)
        CallBack();
}

bool CScrollbar::CanScrollUp() const
{
    return mPosition != 0;
}

bool CScrollbar::CanScrollDown() const
{
    // Widened to 64 bits so that position plus visible cannot wrap past the total.
    return uint64_t(mPosition) + mVisible < mTotal;
}

void CScrollbar::SetCallback(void* owner, TCallback callback)
{
    mOwner = owner;
    mCallback = callback;
}

void CScrollbar::SetEndLength(int32_t length)
{
    if (length == mEndLength)
        return;
    mEndLength = length;
    Relayout();
}

void CScrollbar::SetLook(int32_t look)
{
    if (look == mLook)
        return;
    mLook = look;
    Relayout();
}

CRect CScrollbar::GetGripRect() const
{
    CRect rect = GetBounds();
    if (mLook != kGlyphLook)
    {
        rect.SetX(rect.GetX() + 2);
        rect.SetWidth(rect.GetWidth() >= 4 ? rect.GetWidth() - 4 : 0);
        rect.Shrink(2);
    }
    float top = 0;
    float length = 0;
    const float height = float(rect.GetHeight());
    // Top and length are the position's and visible share's proportions of the height; height 100,
    // total 200, visible 20, position 100 gives top 50 and length 10, raised to 30.
    if (mTotal != 0)
    {
        top = height * float(mPosition) / float(mTotal);
        length = height * float(mVisible) / float(mTotal);
        if (top + length > height)
            length = height - top;
        if (length < float(kMinGripLength))
            length = float(kMinGripLength);
    }
    // Position 180 in that bar gives top 90, but the grip may start no lower than height minus 30,
    // so it is drawn from 70.
    int64_t gripTop = std::min<int64_t>(int64_t(rect.GetY()) + int64_t(top),
        int64_t(height - float(kMinGripLength)));
    // A bar shorter than the shortest grip keeps the grip's top on the bar.
    gripTop = std::max<int64_t>(gripTop, rect.GetY());
    return CRect(rect.GetX(), int32_t(gripTop), rect.GetWidth(), uint32_t(length));
}

void CScrollbar::SetPositionFromY(int32_t y)
{
    mPictureValid = false;
    if (mTotal <= mVisible || y < 2)
    {
        mPosition = 0;
        return;
    }
    // The grip's top is mapped linearly from y = 2 up to freeEnd onto 0 to total - visible,
    // freeEnd coming from the proportional grip length, not the minimum; height 100, total 200,
    // visible 20 gives freeEnd 98 - 9 = 89, and y 45 gives trunc(43 / 87 * 180) = 88.
    const int64_t height = GetHeight();
    const double ratio = std::min(1.0, double(mVisible) / double(mTotal));
    const int64_t freeEnd = (height - 2) - int64_t(std::trunc(ratio * double(height - 4)));
    const uint32_t range = mTotal - mVisible;
    // A grip filling the free space leaves freeEnd at 2 or less; the position goes to the end
    // instead of dividing by zero or a negative span.
    if (y >= freeEnd || freeEnd <= 2)
    {
        mPosition = range;
        return;
    }
    mPosition = uint32_t(std::trunc(double(y - 2) / double(freeEnd - 2) * double(range)));
}

void CScrollbar::OnMouseDown(const CPoint& point, TMouseButton button)
{
    if (button != MOUSE_LEFT)
        return;
    // Held is set before the grip test, so after a press on the track a later move that reaches
    // the grip grabs it.
    mHeld = true;
    if (GetGripRect().Contains(point))
    {
        Grab(point);
        return;
    }
    mDragging = false;
    SetPositionFromY(point.y);
    Invalidate();
    CallBack();
}

void CScrollbar::OnMouseMove(const CPoint& point)
{
    if (!mHeld)
        return;
    if (!mDragging)
    {
        if (GetGripRect().Contains(point))
            Grab(point);
        return;
    }
    const CPoint grip = point - mGrabOffset;
    // Removing the grab offset gives where the grip's centre should be; half its height up is the
    // top SetPositionFromY expects.
    SetPositionFromY(grip.y - int32_t(GetGripRect().GetHeight() / 2));
    Invalidate();
    CallBack();
}

void CScrollbar::OnMouseUp(const CPoint&)
{
    mHeld = false;
    mDragging = false;
}

void CScrollbar::Grab(const CPoint& point)
{
    mDragging = true;
    mGrabOffset = point - GetGripRect().GetCentre();
}

void CScrollbar::CallBack()
{
    if (mCallback != nullptr)
        mCallback(mOwner, this);
}

void CScrollbar::RenderTrack()
{
    mPictureValid = false;
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    if (mLook != kGlyphLook)
    {
        mTrack = CImage(width, height);
        mTrack.Fill(GetForeground(), false);
        // The foreground stays as a 2-pixel border at left and right, the background fills
        // between.
        mTrack.FillRect(GetBackground(), CRect(2, 0, width >= 4 ? width - 4 : 0, height));
        return;
    }
    gGlyphManager.GetFrame(mTrack, int(width), int(height), false, false);
    if (mEndsShown)
    {
        CImage mark = gGlyphManager.GetGlyph(kGlyphPage, mHeld && mDragging ? "side_off_down" : "side_off_up",
            CGlyphManager::kGlyphSize);
        for (int32_t x = 0; x < kEndMarkRepeat; ++x)
            mTrack.PasteMaxAlpha(CPoint(x, 0), mark);
        mTrack.PasteMaxAlpha(CPoint(0, mEndLength - 1), mark);
        mTrack.PasteMaxAlpha(CPoint(1, mEndLength - 1), mark);
        // Turned for the lower end, whose copies are pasted with their bottom edge on the bar's
        // bottom.
        mark.Rotate(180);
        const int32_t bottom = int32_t(height) - int32_t(mark.GetHeight());
        for (int32_t x = 0; x < kEndMarkRepeat; ++x)
            mTrack.PasteMaxAlpha(CPoint(x, bottom), mark);
    }
    mTrack.Fill(GetForeground(), true);
}

void CScrollbar::RenderGrip()
{
    mPictureValid = false;
    const CRect grip = GetGripRect();
    if (mLook != kGlyphLook)
    {
        mGrip = CImage(grip);
        mGrip.Fill(GetForeground(), false);
        return;
    }
    gGlyphManager.GetFillFrame(mGrip, int(grip.GetWidth()), int(grip.GetHeight()), false);
    const CImage mark = gGlyphManager.GetGlyph(kGlyphPage, "grip_up", CGlyphManager::kGlyphSize);
    // Centred on the grip: a grip 40 by 30 with a mark 16 by 16 would put it at (12, 7).
    const CPoint at(int32_t(mGrip.GetWidth() / 2) - int32_t(mark.GetWidth() / 2),
        int32_t(mGrip.GetHeight() / 2) - int32_t(mark.GetHeight() / 2));
    mGrip.Paste(at, mark, false);
    mGrip.Fill(GetForeground(), true);
}

void CScrollbar::Draw()
{
    Fill(GetBackground());
    const CRect grip = GetGripRect();
    if (!mPictureValid)
    {
        CImage track = mTrack;
        // Without a total the grip is not drawn.
        if (mTotal != 0)
            track.PasteMaxAlpha(grip.GetPosition(), mGrip);
        SetBlitImage(mPicture, track);
        // Only a surface that exists marks the picture valid, so a failed blit image is tried
        // again at the next Draw.
        mPictureValid = mPicture.GetSurface() != nullptr;
    }
    DrawSurface(CPoint(0, 0), mPicture.GetSurface());
    if (!IsEnabled())
        HatchRect(grip, false);
}
