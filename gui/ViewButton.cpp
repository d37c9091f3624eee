// The view button: frame or drawn look at its own size, caption colours by state, a scaled icon.
#include "gui/ViewButton.h"

#include "gui/Label.h"
#include "shared/resources/GlyphManager.h"

namespace {

constexpr uint32_t kViewButtonStyle = 1;
constexpr uint32_t kViewButtonWidth = 100;
constexpr uint32_t kViewButtonHeight = 40;
// The frame look's caption: the client rectangle shrunk by this much more.
constexpr unsigned kFrameCaptionInset = 3;
// With an icon the caption takes this part of it, at the bottom.
constexpr double kFrameCaptionShare = 0.3;
constexpr unsigned kIconInset = 8;
// The frame look's icon box height with a caption; the drawn look's.
constexpr double kFrameIconShare = 0.6;
constexpr double kDrawnIconShare = 0.8;
// With a caption the icon centres on half of this share of the height.
constexpr double kIconCentreShare = 0.8;
constexpr unsigned kDrawnFrameWidth = 2;

}  // namespace

// This constructor and the colour one below use the frame look.
CViewButton::CViewButton(CArea* parent, uint32_t mode) : CAreaButton(parent, kLookFrame, kViewButtonStyle, mode)
{
    Construct();
}

CViewButton::CViewButton(CArea* parent, uint32_t mode, const CColour8& colour)
    : CAreaButton(parent, kLookFrame, kViewButtonStyle, mode)
{
    // The base setter is called directly, so the override's early return, relayout, tinting and
    // recolouring do not run here; Construct's UpdateColours then gives the caption this colour.
    CArea::SetForeground(colour);
    Construct();
}

CViewButton::CViewButton(CArea* parent, int32_t look, uint32_t mode)
    : CAreaButton(parent, look, kViewButtonStyle, mode)
{
    Construct();
}

CViewButton::~CViewButton() = default;

void CViewButton::Construct()
{
    SetName("CViewButton");
    // No sound on release; pressing and a refused press play the named sounds.
    mReleaseSound.clear();
    mPressSound = "positive";
    mRefusedSound = "negative";
    mIconTint = false;
    // A button may have no caption label, so every use of mLabel checks it first.
    if (mLabel != nullptr)
        mLabel->SetMultiline(true);
    UpdateColours();
    SetWidth(kViewButtonWidth);
    SetHeight(kViewButtonHeight);
}

void CViewButton::SetIconTint(bool tint)
{
    // Clearing the flag leaves an icon that was already tinted as it is; only setting it changes
    // the icon.
    mIconTint = tint;
    if (tint)
        TintIcon();
}

void CViewButton::TintIcon()
{
    // The icon is filled with the foreground at 0.6, the same dimmed colour that the frame look's
    // toggled caption uses.
    mIcon.Fill(GetForeground() * kDimFactor, true);
}

void CViewButton::SetIcon(const CImage& image)
{
    if (image != mIcon)
    {
        CAreaButton::SetIcon(image);
        if (mIconTint)
            TintIcon();
    }
    // Relayout runs even when the image is unchanged.
    Relayout();
}

void CViewButton::SetForeground(const CColour8& colour)
{
    // Returning on an equal colour spares rendering the four frame images again.
    if (colour == GetForeground())
        return;
    // The caption's colours are set again below from the state.
    CArea::SetForeground(colour);
    // Layout fills the frame images with the foreground, so they must be built again for the new
    // colour.
    Relayout();
    if (mIconTint)
        TintIcon();
    UpdateColours();
}

void CViewButton::SetBackground(const CColour8& colour)
{
    if (colour == GetBackground())
        return;
    // Stored without repainting the face: it shows at the next invalidation.
    const bool wasDirty = IsDirty();
    // The saved dirty flag is put back afterwards, so that only a later invalidation repaints the
    // face in the new colour.
    CArea::SetBackground(colour);
    SetDirty(wasDirty);
    UpdateColours();
}

void CViewButton::UpdateColours()
{
    if (mLabel == nullptr)
        return;
    const CColour8 colour0 = GetForeground();
    const CColour8 colour1 = GetBackground();
    const CColour8 dimmed = colour0 * kDimFactor;
    if (mLook == kLookDrawn)
    {
        // In the drawn look a pressed or toggled face is filled with colour 0, so the caption
        // swaps its colours to stay readable.
        const bool inverted = mPressed || mToggled;
        mLabel->SetForeground(inverted ? colour1 : colour0);
        mLabel->SetBackground(inverted ? colour0 : colour1);
        mLabel->SetTextColour(inverted ? colour1 : colour0);
    }
    else if (mLook == kLookFrame)
    {
        if (mToggled)
        {
            mLabel->SetForeground(colour1);
            mLabel->SetBackground(mPressed ? colour0 : dimmed);
        }
        else
        {
            mLabel->SetForeground(colour0);
            mLabel->SetBackground(colour1);
        }
    }
}

void CViewButton::Layout()
{
    if (mLook == kLookFrame)
    {
        CRect rect = GetClientRect();
        // With an icon the caption keeps only the bottom 30% of this rect; for example, a 34-pixel
        // rect gives a 10-pixel caption (34 x 0.3 = 10.2, truncated) that starts 24 pixels below
        // its top.
        rect.Shrink(kFrameCaptionInset);
        if (mIconVisible)
        {
            const uint32_t height = static_cast<uint32_t>(rect.GetHeight() * kFrameCaptionShare);
            rect.SetY(rect.GetY() + static_cast<int32_t>(rect.GetHeight() - height));
            rect.SetHeight(height);
        }
        if (mLabel != nullptr)
            mLabel->SetRect(rect);
        const int width = static_cast<int>(GetWidth());
        const int height = static_cast<int>(GetHeight());
        // The third argument selects the toggled frames and the fourth the pressed ones. All four
        // are rendered at the button's current size on every layout.
        gGlyphManager.GetFrame(mFrameOffUp, width, height, false, false);
        gGlyphManager.GetFrame(mFrameOffDown, width, height, false, true);
        gGlyphManager.GetFrame(mFrameOnUp, width, height, true, false);
        gGlyphManager.GetFrame(mFrameOnDown, width, height, true, true);
        for (CImage* frame : {&mFrameOffUp, &mFrameOffDown, &mFrameOnUp, &mFrameOnDown})
            frame->Fill(GetForeground(), true);
    }
    else if (mLook == kLookDrawn && mLabel != nullptr)
    {
        CRect rect = GetClientRect();
        if (mIconVisible)
        {
            const uint32_t height = rect.GetHeight();
            // For a 40-pixel height the caption starts at y 32 and is 8 pixels high. SetY takes
            // the result as an absolute position, not as an offset from the rect's own top.
            const uint32_t top = static_cast<uint32_t>(height * kDrawnIconShare);
            rect.SetY(static_cast<int32_t>(top));
            rect.SetHeight(height - top);
        }
        mLabel->SetRect(rect);
    }
}

CImage CViewButton::ScaledIcon(CRect& box) const
{
    // The ratio is height over width; an icon with no width counts as square, which also avoids
    // dividing by zero.
    const float ratio = mIcon.GetWidth() == 0 ? 1.0f
                                              : static_cast<float>(mIcon.GetHeight()) / static_cast<float>(mIcon.GetWidth());
    // The box is fitted in place, and callers keep using the fitted box: the drawn look hatches
    // it.
    box.FitAspect(ratio, true);
    CImage copy(box.GetWidth(), box.GetHeight());
    copy.ScaleFrom(mIcon, true);
    return copy;
}

void CViewButton::Draw()
{
    const int32_t halfWidth = static_cast<int32_t>(GetWidth() / 2);
    if (mLook == kLookFrame)
    {
        Fill(GetBackground());
        if (mToggled)
            DrawImage(CPoint(0, 0), mPressed ? mFrameOnDown : mFrameOnUp);
        else
            DrawImage(CPoint(0, 0), mPressed ? mFrameOffDown : mFrameOffUp);
        if (mIconVisible)
        {
            CRect box = GetBounds();
            box.Shrink(kIconInset);
            // With a caption the icon's box keeps the top 60% of its height.
            if (mLabelVisible)
                box.SetHeight(static_cast<uint32_t>(box.GetHeight() * kFrameIconShare));
            const CImage copy = ScaledIcon(box);
            const int32_t x = halfWidth - static_cast<int32_t>(copy.GetWidth() / 2);
            // With a caption the icon centres at 0.4 of the height. For example, with a height of
            // 40 and a 12-pixel icon, y = 16 - 6 = 10.
            const int32_t y = mLabelVisible
                ? static_cast<int32_t>(GetHeight() * kIconCentreShare * 0.5) - static_cast<int32_t>(copy.GetHeight() / 2)
                : static_cast<int32_t>(GetHeight() / 2) - static_cast<int32_t>(copy.GetHeight() / 2);
            DrawImage(CPoint(x, y), copy);
        }
        return;
    }
    // Looks other than frame and drawn paint nothing.
    if (mLook != kLookDrawn)
        return;

    const CColour8 colour0 = GetForeground();
    const CColour8 colour1 = GetBackground();
    // Two shrinks by 2 leave an outer 2-pixel ring in colour 0, a 2-pixel ring in colour 1, and an
    // inner face that turns colour 0 when pressed or toggled.
    FillRect(GetBounds(), colour0);
    CRect rect = GetBounds();
    rect.Shrink(kDrawnFrameWidth);
    FillRect(rect, colour1);
    rect.Shrink(kDrawnFrameWidth);
    if (mPressed || mToggled)
        FillRect(rect, colour0);

    // When a caption shows without an icon, the whole inner face is hatched.
    CRect hatched = rect;
    if (mLabelVisible)
    {
        if (mIconVisible)
        {
            CRect box = rect;
            box.Shrink(kIconInset);
            box.SetHeight(static_cast<uint32_t>(box.GetHeight() * kDrawnIconShare));
            const CImage copy = ScaledIcon(box);
            const int32_t x = halfWidth - static_cast<int32_t>(copy.GetWidth() / 2);
            const int32_t y = static_cast<int32_t>(GetHeight() * kIconCentreShare * 0.5)
                - static_cast<int32_t>(copy.GetHeight() / 2);
            DrawImage(CPoint(x, y), copy);
            hatched = box;
        }
    }
    else
    {
        CRect box = rect;
        box.Shrink(kIconInset);
        // The box is fitted even when the icon is hidden, so a disabled button hatches that fitted
        // box.
        const CImage copy = ScaledIcon(box);
        if (mIconVisible)
        {
            const int32_t x = halfWidth - static_cast<int32_t>(copy.GetWidth() / 2);
            const int32_t y = static_cast<int32_t>(GetHeight() / 2) - static_cast<int32_t>(copy.GetHeight() / 2);
            DrawImage(CPoint(x, y), copy);
        }
        hatched = box;
    }
    // A disabled button is hatched over the icon's area, or over the inner face when there is no
    // icon.
    if (!IsEnabled())
        HatchRect(hatched, false);
}
