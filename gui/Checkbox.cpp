// The check box: box layout and frame, the cross and hatching, toggling on a press.
#include "gui/Checkbox.h"

#include "gui/AudioManager.h"
#include "gui/Label.h"
#include "shared/resources/GlyphManager.h"

namespace {

constexpr uint32_t kCheckboxWidth = 200;
constexpr uint32_t kCheckboxHeight = 40;
constexpr unsigned kCrossInset = 5;

// Without an audio manager only the sound is skipped; the caller's state change still happens.
void Play(const std::string& name)
{
    if (gAudioManager != nullptr)
        gAudioManager->Play(name);
}

}  // namespace

CCheckbox::CCheckbox(CArea* parent) : CArea(parent, kCheckboxWidth, kCheckboxHeight)
{
    SetName("CCheckbox");
    CArea::SetEnabled(true);
    mLabel = new CLabel(this, 1);
    mLabel->SetAlignment(ALIGN_LEFT);
    AddChild(mLabel);
    CArea::SetTextColour(GetForeground());
    // The explicit qualifier runs this class's Layout, so the box, label and frame exist before
    // any resize.
    CCheckbox::Layout();
}

CCheckbox::~CCheckbox() = default;

// An equal state returns early without a redraw.
void CCheckbox::SetState(int32_t state)
{
    if (state == mState)
        return;
    mState = state;
    Invalidate();
}

void CCheckbox::SetChecked(bool checked)
{
    // Checked maps to 1, never 2; the hatched state is reached only through SetState.
    SetState(checked ? 1 : 0);
}

void CCheckbox::SetText(const std::string& text, bool translate)
{
    mLabel->SetText(text, translate, false);
}

std::string CCheckbox::GetText() const
{
    return mLabel->GetText();
}

// This only redraws; the box rectangle is recomputed at the next Layout.
void CCheckbox::SetBoxSize(uint32_t pixels)
{
    mBoxSize = pixels;
    Invalidate();
}

void CCheckbox::SetOnChange(void* owner, TCallback callback)
{
    mChangeOwner = owner;
    mOnChange = callback;
}

void CCheckbox::Press()
{
    OnMouseDown(CPoint(0, 0), MOUSE_LEFT);
}

void CCheckbox::Release()
{
    OnMouseUp(CPoint(0, 0));
}

void CCheckbox::SetForeground(const CColour8& colour)
{
    CArea::SetForeground(colour);
    Relayout();
}

void CCheckbox::Layout()
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    mBoxRect = CRect(0, 0, width, height);
    // The box starts as the whole area. When the area is taller than the box size, its height is
    // cut to the box size and it is centred: a 60-pixel-tall area with box size 40 gets y 10.
    if (height > mBoxSize)
    {
        mBoxRect.SetHeight(mBoxSize);
        mBoxRect.SetY(static_cast<int32_t>((height - mBoxSize) / 2));
    }
    // After fitting to aspect 1.0, the box is moved back to x 0, so it stays at the left edge.
    mBoxRect.FitAspect(1.0f, false);
    mBoxRect.SetX(0);
    if (mLabel != nullptr)
    {
        CRect labelRect = GetBounds();
        const int32_t labelX = mBoxRect.GetRight() + static_cast<int32_t>(kLabelGap);
        labelRect.SetX(labelX);
        // The label starts kLabelGap past the box and takes the rest of the width, or zero width
        // when it would start at or past the area's right edge.
        labelRect.SetWidth(labelX < static_cast<int32_t>(width) ? width - static_cast<uint32_t>(labelX) : 0);
        mLabel->SetRect(labelRect);
    }
    // The frame is rendered at the box's size and filled with the foreground, which is why a
    // colour change needs Relayout.
    gGlyphManager.GetFrame(mFrame, static_cast<int>(mBoxRect.GetWidth()), static_cast<int>(mBoxRect.GetHeight()),
        false, false);
    mFrame.Fill(GetForeground(), true);
}

void CCheckbox::Draw()
{
    Fill(GetBackground());
    // The frame is centred vertically by its own height.
    DrawImage(CPoint(0, static_cast<int32_t>(GetHeight() / 2) - static_cast<int32_t>(mFrame.GetHeight() / 2)), mFrame);
    CRect r = mBoxRect;
    r.Shrink(kCrossInset);
    const int32_t x = r.GetX();
    const int32_t y = r.GetY();
    const int32_t right = r.GetRight();
    const int32_t bottom = r.GetBottom();
    // Each diagonal of the cross is drawn twice, one pixel apart, for thickness. The lines sit
    // inside the box shrunk by kCrossInset and 2 to 4 pixels further in.
    if (mState != 0)
    {
        const CColour8 colour = GetForeground();
        DrawLine(x + 3, y + 3, right - 3, bottom - 3, colour);
        DrawLine(x + 2, y + 3, right - 4, bottom - 3, colour);
        DrawLine(x + 2, bottom - 3, right - 4, y + 3, colour);
        DrawLine(x + 3, bottom - 3, right - 3, y + 3, colour);
    }
    // Hatching needs both state 2 and an enabled box; a disabled box in state 2 shows only the
    // cross.
    if (mState == 2 && IsEnabled())
        HatchRect(r, true);
}

void CCheckbox::OnMouseDown(const CPoint&, TMouseButton button)
{
    // A disabled box plays the refused sound and keeps its state, with no callback.
    if (!IsEnabled())
    {
        Play(mRefusedSound);
        return;
    }
    Play(mPressSound);
    // Any non-zero state goes to 0 and 0 goes to 1, so a press on state 2 clears it. Setting the
    // state directly rather than through SetState always redraws.
    mState = mState == 0 ? 1 : 0;
    Invalidate();
    // The callback runs after the toggle, so it reads the new state.
    if (mOnChange != nullptr)
        mOnChange(mChangeOwner, this, button);
}
