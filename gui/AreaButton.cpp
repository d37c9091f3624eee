// The push and toggle button: press, release, toggle, hold, long press, auto-repeat, sounds and its skin face.
#include "gui/AreaButton.h"

#include "gui/AudioManager.h"
#include "gui/FontManager.h"
#include "gui/Label.h"
#include "shared/resources/SkinManager.h"

namespace {

// Pixel size asked of the skin manager for both the up and down face of every style.
constexpr int kSkinGlyphSize = 32;

// One row per style: the face images for the up and down states, the sounds played on release and
// on press, and the caption's font size in points.
struct TButtonStyle
{
    const char* upImage;
    const char* downImage;
    const char* releaseSound;
    const char* pressSound;
    int32_t captionSize;
};

// Styles 0..12; 6 to 12 share one row.
const TButtonStyle kStyles[] = {
    {"button_up", "button_down", "real_up", "real_down", 10},
    {"button_up", "button_down", "hw_up", "hw_down", 10},
    {"button_up_xga", "button_down_xga", "hw_up", "hw_down", 9},
    {"button_up_wsvga", "button_down_wsvga", "hw_up", "hw_down", 8},
    {"button_large_up", "button_large_down", "hw_up", "hw_down", 10},
    {"button_large_off_down_xga", "button_large_off_down_xga", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
};
// Index of the final row (6 with these seven rows). SetStyle reads this row for every style above
// it, which is how styles 6 to 12 share one row.
constexpr uint32_t kLastStyleRow = sizeof(kStyles) / sizeof(kStyles[0]) - 1;

// Repeat intervals by the time held: above each threshold its interval.
constexpr float kFastestAfterSeconds = 4.0f;
constexpr float kFastestIntervalSeconds = 0.05f;
constexpr float kFastAfterSeconds = 2.0f;
constexpr float kFastIntervalSeconds = 0.1f;
// Tick tests these from the highest threshold down: held 2.5 s gives 0.1 s and held 0.3 s matches
// none, so the kFirstRepeatSeconds set on press stays.
constexpr float kSlowAfterSeconds = 0.5f;
constexpr float kSlowIntervalSeconds = 0.2f;

// Style 0 puts the caption in the lower part of the face.
constexpr double kStyle0IconCaptionTop = 0.8;

}  // namespace

// The label exists before SetStyle so the style's caption size reaches it. mStyle starts at
// kNoStyle, so any style 0..12 passes SetStyle's equality check and loads its row.
CAreaButton::CAreaButton(CArea* parent, int32_t look, uint32_t style, uint32_t mode)
    : CArea(parent), mMode(mode), mLook(look)
{
    mLabel = new CLabel(this, look);
    // Presses and releases on the caption go back into this button's own handlers, so clicking the
    // text acts like clicking the face.
    mLabel->SetMouseDownCallback(this, &CAreaButton::OnCaptionDown);
    mLabel->SetMouseUpCallback(this, &CAreaButton::OnCaptionUp);
    mLabel->SetMultiline(false);
    mLabel->SetFont(gFontManager.GetFont("arial"));
    mLabel->SetAlignment(ALIGN_CENTRE);
    AddChild(mLabel);
    SetStyle(style);
}

// Any copy of the flag taken in OnMouseUp or Tick reads false after its callback returns, and the
// caller then leaves the button alone.
CAreaButton::~CAreaButton()
{
    *mAlive = false;
}

void CAreaButton::SetStyle(uint32_t style)
{
    // 13 and above all mean "no style".
    if (style > kNoStyle)
        style = kNoStyle;
    // Setting the current style again neither reloads nor resizes.
    if (style == mStyle)
        return;
    mStyle = style;
    // For kNoStyle the faces, sounds and caption size are kept, and the size below still follows
    // the kept up face.
    if (style < kNoStyle)
    {
        // Style 2 reads row 2; style 9 is clamped to row 6.
        const TButtonStyle& row = kStyles[style < kLastStyleRow ? style : kLastStyleRow];
        gSkinManager.GetGlyph(mDownImage, row.downImage, kSkinGlyphSize);
        gSkinManager.GetGlyph(mUpImage, row.upImage, kSkinGlyphSize);
        mReleaseSound = row.releaseSound;
        mPressSound = row.pressSound;
        if (mLabel != nullptr)
            mLabel->SetFontSize(row.captionSize);
    }
    SetWidth(mUpImage.GetWidth());
    SetHeight(mUpImage.GetHeight());
}

void CAreaButton::SetText(const std::string& text, bool translate, bool upper)
{
    if (mLabel == nullptr)
        return;
    mLabel->SetText(text, translate, upper);
    // A one-line caption has no background: the face beneath repaints.
    if (!mLabel->IsMultiline())
        Invalidate();
}

std::string CAreaButton::GetText() const
{
    return mLabel != nullptr ? mLabel->GetText() : std::string();
}

void CAreaButton::SetIcon(const CImage& image)
{
    if (image != mIcon)
    {
        mIcon = image;
        Invalidate();
    }
}

void CAreaButton::UpdateColours()
{
}

void CAreaButton::SetIconVisible(bool visible)
{
    if (visible == mIconVisible)
        return;
    mIconVisible = visible;
    // Layout places the style 0 caption by whether the icon shows, so the relayout comes before
    // the repaint.
    Relayout();
    Invalidate();
}

void CAreaButton::SetLabelVisible(bool visible)
{
    if (visible == mLabelVisible)
        return;
    mLabelVisible = visible;
    // The caption shows only when both the flag and the button itself are visible.
    if (mLabel != nullptr)
        mLabel->SetVisible(mLabelVisible && IsVisible());
    Relayout();
}

void CAreaButton::SetAutoRepeat(bool autoRepeat)
{
    if (autoRepeat == mAutoRepeat)
        return;
    mAutoRepeat = autoRepeat;
    Invalidate();
}

void CAreaButton::SetToggled(bool toggled)
{
    if (toggled == mToggled)
        return;
    mToggled = toggled;
    // Layout reads mPressed, not mToggled, so this relayout leaves the caption where it was.
    UpdateColours();
    Relayout();
    Invalidate();
}

void CAreaButton::SetOnClick(void* owner, TCallback callback)
{
    // Click, release and long press share mCallbackOwner, so each of their setters replaces the
    // owner the other two receive.
    mClickCallback = callback;
    mCallbackOwner = owner;
}

void CAreaButton::SetOnRelease(void* owner, TCallback callback)
{
    mReleaseCallback = callback;
    mCallbackOwner = owner;
}

void CAreaButton::SetOnLongPress(void* owner, TCallback callback)
{
    mLongPressCallback = callback;
    mCallbackOwner = owner;
}

void CAreaButton::SetOnPress(void* owner, TPressCallback callback)
{
    mPressCallback = callback;
    mPressOwner = owner;
}

void CAreaButton::Press()
{
    // A programmatic press takes the mouse path: press sound, toggle flip and press callback
    // included.
    OnMouseDown(CPoint(0, 0), MOUSE_LEFT);
}

void CAreaButton::Release()
{
    OnMouseUp(CPoint(0, 0));
}

void CAreaButton::SetVisible(bool visible)
{
    // Read before anything changes, so the base class runs only on a real change.
    const bool changed = visible != IsVisible();
    // Dropping the press first makes the later release find mPressReceived false, so it clicks
    // nothing.
    if (!visible && mPressReceived)
        DropPress();
    if (changed)
    {
        // Stores, repaints the parent, drops its focus, tells the dialog and children, OnShow.
        CArea::SetVisible(visible);
    }
    else if (GetDialog() != nullptr)
    {
        GetDialog()->SetVisible(visible);
    }
    if (mLabel != nullptr)
        mLabel->SetVisible(mLabelVisible && visible);
}

void CAreaButton::SetEnabled(bool enabled)
{
    // A press held while the button is disabled ends without a click, as when it is hidden.
    if (!enabled && mPressReceived)
        DropPress();
    CArea::SetEnabled(enabled);
}

void CAreaButton::SetFont(TFontEntry* font)
{
    CArea::SetFont(font);
    if (mLabel != nullptr)
        mLabel->SetFont(font);
}

void CAreaButton::SetFontSize(int32_t points)
{
    CArea::SetFontSize(points);
    if (mLabel != nullptr)
        mLabel->SetFontSize(points);
}

void CAreaButton::Layout()
{
    if (mLabel == nullptr)
        return;
    CRect rect = GetClientRect();
    // Style 0 moves the caption down. For height 40 with the icon shown: top = 32, so y 32 and
    // height 8. Without the icon: y 20 and height 20. Both are then shifted 1 right and 2 down.
    if (mStyle == 0)
    {
        const uint32_t height = rect.GetHeight();
        if (mIconVisible)
        {
            const uint32_t top = static_cast<uint32_t>(height * kStyle0IconCaptionTop);
            rect.SetY(static_cast<int32_t>(top));
            rect.SetHeight(height - top);
        }
        else
        {
            rect.SetY(static_cast<int32_t>(height / 2));
            rect.SetHeight(height / 2);
        }
        rect += CPoint(1, 2);
    }
    // The pressed caption sinks one pixel, matching the icon's shift in Draw.
    if (mPressed)
        rect += CPoint(0, 1);
    mLabel->SetRect(rect);
}

void CAreaButton::Draw()
{
    DrawImage(CPoint(0, 0), mPressed ? mDownImage : mUpImage);
    if (mIconVisible)
    {
        // The icon is centred with signed arithmetic. Width 64 and icon 20 give x 22, and an icon
        // wider than the button gives a negative x.
        const int32_t x = static_cast<int32_t>(GetWidth() / 2) - static_cast<int32_t>(mIcon.GetWidth() / 2);
        int32_t y = static_cast<int32_t>(GetHeight() / 2) - static_cast<int32_t>(mIcon.GetHeight() / 2);
        if (mPressed)
            ++y;
        DrawImage(CPoint(x, y), mIcon);
    }
}

// Marked before the enabled check, so a refused press still owns its release. That release plays
// the release sound but finds mPressed false and clicks nothing.
void CAreaButton::OnMouseDown(const CPoint&, TMouseButton button)
{
    mPressReceived = true;
    if (!IsEnabled())
    {
        PlaySound(mRefusedSound);
        return;
    }
    PlaySound(mPressSound);
    // Toggle mode flips on the press, not on the release.
    if (mMode == kModeToggle)
        mToggled = !mToggled;
    mPressed = true;
    // Hold timing restarts with each press, so the first repeat click comes after 1 s of holding.
    mHeldTime = 0.0f;
    mRepeatAccumulator = 0.0f;
    mRepeatInterval = kFirstRepeatSeconds;
    mLongPressFired = false;
    UpdateColours();
    Relayout();
    Invalidate();
    if (mPressOwner != nullptr && mPressCallback != nullptr)
        mPressCallback(mPressOwner, this, button);
}

void CAreaButton::OnMouseUp(const CPoint&)
{
    // A release whose press went elsewhere (or was dropped) is not ours.
    if (!mPressReceived)
        return;
    mPressReceived = false;
    const bool wasPressed = mPressed;
    mPressed = false;
    UpdateColours();
    Relayout();
    Invalidate();
    PlaySound(mReleaseSound);
    // A long press that fired suppresses the click on release, but the release callback still
    // runs.
    const bool longPressFired = mLongPressFired;
    mLongPressFired = false;
    // A release with no taken press, or on a button now disabled, ends here after the sound, with
    // no callback.
    if (!wasPressed || !IsEnabled())
        return;
    // Copies: the release callback may delete the button.
    const TCallback click = longPressFired ? nullptr : mClickCallback;
    void* const owner = mCallbackOwner;
    // The copy keeps the flag alive even if the release callback deletes the button and its member
    // pointer.
    const std::shared_ptr<bool> alive = mAlive;
    if (mReleaseCallback != nullptr)
        mReleaseCallback(owner, this);
    if (click != nullptr && *alive)
        click(owner, this);
}

void CAreaButton::Tick(float seconds)
{
    if (!mPressed)
        return;
    mHeldTime += seconds;
    // Fires once per press when 1 s of holding is reached, with or without auto-repeat. Press,
    // release and DropPress clear the flag.
    if (mHeldTime >= kLongPressSeconds && !mLongPressFired)
    {
        mLongPressFired = true;
        if (mLongPressCallback != nullptr)
        {
            const std::shared_ptr<bool> alive = mAlive;
            mLongPressCallback(mCallbackOwner, this);
            // The callback may have deleted or released the button.
            if (!*alive || !mPressed)
                return;
        }
    }
    if (!mAutoRepeat)
        return;
    if (mHeldTime > kFastestAfterSeconds)
        mRepeatInterval = kFastestIntervalSeconds;
    else if (mHeldTime > kFastAfterSeconds)
        mRepeatInterval = kFastIntervalSeconds;
    else if (mHeldTime > kSlowAfterSeconds)
        mRepeatInterval = kSlowIntervalSeconds;
    mRepeatAccumulator += seconds;
    // Example: held 3 s, interval 0.1, ticks of 0.04 s. The accumulator reads 0.04, 0.08, then
    // 0.12, and the third tick clicks. Resetting to zero drops the 0.02 overshoot and allows at
    // most one click per tick.
    if (mRepeatAccumulator >= mRepeatInterval)
    {
        mRepeatAccumulator = 0.0f;
        // The repeat click uses the shared owner, and nothing of the button is touched after it
        // returns.
        if (mClickCallback != nullptr)
            mClickCallback(mCallbackOwner, this);
    }
}

void CAreaButton::PlaySound(const std::string& name)
{
    if (gAudioManager != nullptr && !name.empty())
        gAudioManager->Play(name);
}

void CAreaButton::DropPress()
{
    // Cleared even for a refused press (mPressed false), so its release is ignored.
    mPressReceived = false;
    mLongPressFired = false;
    if (!mPressed)
        return;
    mPressed = false;
    UpdateColours();
    Relayout();
    Invalidate();
}

void CAreaButton::OnCaptionDown(void* owner, CLabel*)
{
    // The owner is the button registered in the constructor.
    static_cast<CAreaButton*>(owner)->OnMouseDown(CPoint(0, 0), MOUSE_LEFT);
}

void CAreaButton::OnCaptionUp(void* owner, CLabel*)
{
    static_cast<CAreaButton*>(owner)->OnMouseUp(CPoint(0, 0));
}
