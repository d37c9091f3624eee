// The button every dialog and screen shows: composed frames tinted with the foreground (look 1) or a drawn frame (look 0), at its own size.
#pragma once

#include "gui/AreaButton.h"

// Press sound "positive", refused "negative", silent release; a multi-line
// caption recoloured for the pressed and toggled states; 100 x 40.
//
// Caption colours (colour 0 the foreground, 1 the background, dimmed =
// colour 0 x 0.6):
//   look 0: pressed or toggled: text colour 1 on colour 0; else colour 0 on 1.
//   look 1: text colour 1 when toggled, else colour 0; its background is
//           colour 0 when toggled and pressed, dimmed when toggled only,
//           colour 1 otherwise.
// Other looks draw nothing of their own and leave the caption alone.
class CViewButton : public CAreaButton
{
public:
    static constexpr int32_t kLookDrawn = 0;
    static constexpr int32_t kLookFrame = 1;
    static constexpr float kDimFactor = 0.6f;

    CViewButton(CArea* parent, uint32_t mode);
    CViewButton(CArea* parent, uint32_t mode, const CColour8& colour);
    CViewButton(CArea* parent, int32_t look, uint32_t mode);
    ~CViewButton() override;

    // Stores the flag; when set the icon is tinted at once (no repaint).
    void SetIconTint(bool tint);
    bool IsIconTint() const { return mIconTint; }

    // Not passed to the children; renders the frames again.
    void SetForeground(const CColour8& colour) override;
    // Recolours the caption; the face repaints at the next invalidation.
    void SetBackground(const CColour8& colour) override;
    void Layout() override;
    void Draw() override;
    void SetIcon(const CImage& image) override;
    void UpdateColours() override;

private:
    void Construct();
    void TintIcon();
    // The icon scaled smoothly into the box fitted to its aspect.
    CImage ScaledIcon(CRect& box) const;

    CImage mFrameOffUp;
    CImage mFrameOffDown;
    CImage mFrameOnUp;
    CImage mFrameOnDown;
    bool mIconTint = false;
};
