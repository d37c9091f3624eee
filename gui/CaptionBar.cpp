// The caption bar: frame rendering and drawing the whole title.
#include "gui/CaptionBar.h"


#include "gui/FontManager.h"
#include "shared/resources/GlyphManager.h"
#include "gui/ShownText.h"

namespace {

// The title keeps this many pixels of the bar's length free.
constexpr int32_t kTextMargin = 8;
// Offsets of the icon's and top image's origins from the bar's centre.
constexpr int32_t kIconOffsetX = 12;
constexpr int32_t kIconOffsetY = 105;
constexpr int32_t kTopImageOffsetX = 24;
constexpr int32_t kTopImageY = 15;

}  // namespace

// The title is drawn in the background colour over the foreground-filled frame, so the text colour
// starts as the background.
CCaptionBar::CCaptionBar(CArea* parent, bool flip) : CArea(parent, kWidth, kHeight), mFlip(flip)
{
    CArea::SetTextColour(GetBackground());
    CArea::SetFont(gFontManager.GetFont("arial"));
    CArea::SetFontSize(kFontSize);
    // The frame exists before any resize.
    CCaptionBar::Layout();
}

// The comparison is made after ShownText applies translation and capitals, so an input that shows
// the same as the current title causes no relayout.
void CCaptionBar::SetText(const std::string& text, bool translate, bool upper)
{
    const std::string shown = ShownText(text, translate, upper);
    if (shown == mText)
        return;
    mText = shown;
    Relayout();
}

void CCaptionBar::SetShowIcon(bool show)
{
    if (show == mShowIcon)
        return;
    mShowIcon = show;
    Invalidate();
}

void CCaptionBar::SetShowTopImage(bool show)
{
    if (show == mShowTopImage)
        return;
    mShowTopImage = show;
    Invalidate();
}

void CCaptionBar::SetHorizontal(int32_t horizontal)
{
    if (horizontal == mHorizontal)
        return;
    mHorizontal = horizontal;
    Invalidate();
}

void CCaptionBar::SetIcon(const CImage& image)
{
    if (image == mIcon)
        return;
    mIcon = image;
    Invalidate();
}

void CCaptionBar::SetTopImage(const CImage& image)
{
    if (image == mTopImage)
        return;
    mTopImage = image;
    Invalidate();
}

// Relayout rather than Invalidate, because Layout fills the frame with the foreground colour.
void CCaptionBar::SetForeground(const CColour8& colour)
{
    if (colour == GetForeground())
        return;
    CArea::SetForeground(colour);
    Relayout();
}

// There is no early return: each call sets the background and the title's colour together and
// redraws.
void CCaptionBar::SetBackground(const CColour8& colour)
{
    CArea::SetBackground(colour);
    CArea::SetTextColour(colour);
    Invalidate();
}

void CCaptionBar::SetTextColour(const CColour8&)
{
}

void CCaptionBar::Layout()
{
    const int width = static_cast<int>(GetWidth());
    const int height = static_cast<int>(GetHeight());
    // When horizontal, the frame is built at the area's own width and height and turned 180
    // degrees with flip. When vertical, it is built with the two swapped and then turned 90 or 270
    // degrees: a 50 x 200 bar gets a 200 x 50 frame turned upright.
    if (mHorizontal != 0)
    {
        gGlyphManager.GetCaptionFrame(mFrame, width, height);
        mFrame.Fill(GetForeground(), true);
        if (mFlip)
            mFrame.Rotate(180);
    }
    else
    {
        gGlyphManager.GetCaptionFrame(mFrame, height, width);
        mFrame.Fill(GetForeground(), true);
        mFrame.Rotate(mFlip ? 90 : 270);
    }
}

bool CCaptionBar::TextFits()
{
    // The length is measured along the bar: the width when horizontal, the height when vertical.
    // For the default vertical 50 x 200 bar, a title fits when it is at most 192 pixels wide.
    const int32_t length = static_cast<int32_t>(mHorizontal != 0 ? GetWidth() : GetHeight());
    int32_t width = 0;
    int32_t height = 0;
    GetTextSize(mText, width, height);
    return length - kTextMargin >= width;
}

void CCaptionBar::Draw()
{
    // The background goes first and the frame is drawn over it. A shown icon takes the title's
    // place, so the text is not drawn then.
    Fill(GetBackground());
    DrawImage(CPoint(0, 0), mFrame);
    const int32_t halfWidth = static_cast<int32_t>(GetWidth() / 2);
    const int32_t halfHeight = static_cast<int32_t>(GetHeight() / 2);
    if (mShowIcon)
        DrawImage(CPoint(halfWidth - kIconOffsetX, halfHeight - kIconOffsetY), mIcon);
    else
        DrawText(mText, CPoint(halfWidth, halfHeight), ALIGN_CENTRE, ALIGN_MIDDLE, mHorizontal != 0);
    // The top image sits at a fixed distance from the top edge, offset left of the centre.
    if (mShowTopImage)
        DrawImage(CPoint(halfWidth - kTopImageOffsetX, kTopImageY), mTopImage);
}
