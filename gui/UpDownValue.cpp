// The step buttons, their places and the drawn value shared by the spin controls.
#include "gui/UpDownValue.h"

#include "gui/FontManager.h"
#include "gui/ViewButton.h"
#include "shared/resources/GlyphManager.h"

namespace updown {

CViewButton* AddStepButton(CArea* control, const std::string& icon, void (*callback)(void*, CAreaButton*))
{
    // The owner passed to SetOnClick is the control, which is what the static OnButtonClicked
    // callbacks cast back.
    CViewButton* button = new CViewButton(control, 0u);
    button->SetIconVisible(true);
    button->SetLabelVisible(false);
    button->SetIcon(gGlyphManager.GetGlyph("display", icon, CGlyphManager::kGlyphSize));
    button->SetOnClick(control, callback);
    // Holding the button repeats the click, and each repeat steps the value once more.
    button->SetAutoRepeat(true);
    control->AddChild(button);
    return button;
}

void BuildControl(CArea& control, int32_t orientation, void (*callback)(void*, CAreaButton*), CViewButton*& up,
    CViewButton*& down)
{
    const bool horizontal = orientation == kHorizontal;
    up = AddStepButton(&control, horizontal ? "right" : "up", callback);
    down = AddStepButton(&control, horizontal ? "left" : "down", callback);
    // The font, size and colour are set on the control itself, because DrawValue draws the text
    // through it.
    control.SetFontSize(kFontSize);
    control.SetTextColour(control.GetForeground());
    control.SetFont(gFontManager.GetFont("arial"));
    if (horizontal)
    {
        control.SetHeight(40);
        control.SetWidth(120);
    }
    else
    {
        control.SetHeight(120);
        control.SetWidth(40);
    }
}

void PlaceStepButtons(CArea& control, int32_t orientation, CArea* up, CArea* down)
{
    if (up == nullptr || down == nullptr)
        return;
    const int32_t width = static_cast<int32_t>(control.GetWidth());
    const int32_t height = static_cast<int32_t>(control.GetHeight());
    if (orientation == kHorizontal)
    {
        down->SetRect(CRect(0, 0, kButtonSize, control.GetHeight()));
        // Example at 120 x 40: down covers x 0..40 and up covers 80..120, which leaves the middle
        // 40 for the value.
        up->SetRect(CRect(width - kButtonSize, 0, kButtonSize, control.GetHeight()));
    }
    else
    {
        up->SetRect(CRect(0, 0, control.GetWidth(), kButtonSize));
        // Example at 40 x 120: up covers y 0..40 and down covers 80..120.
        down->SetRect(CRect(0, height - kButtonSize, control.GetWidth(), kButtonSize));
    }
}

void DrawValue(CArea& control, int32_t orientation, const std::string& text)
{
    const uint32_t width = control.GetWidth();
    const uint32_t height = control.GetHeight();
    // The whole control is filled with the foreground, then the background is drawn inset by 2 on
    // the long sides, leaving two 2-pixel lines; at 120 x 40 these are rows 0..1 and 38..39.
    control.Fill(control.GetForeground());
    if (orientation == kHorizontal)
        control.FillRect(CRect(0, 2, width, height > 4 ? height - 4 : 0), control.GetBackground());
    else
        control.FillRect(CRect(2, 0, width > 4 ? width - 4 : 0, height), control.GetBackground());
    // The text is centred on the control's middle, at (60, 20) for 120 x 40.
    control.DrawText(text, CPoint(static_cast<int32_t>(width / 2), static_cast<int32_t>(height / 2)), ALIGN_CENTRE,
        ALIGN_MIDDLE, true);
}

}  // namespace updown
