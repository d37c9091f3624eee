// The title strip of a dialog: a frame with rounded corners on one edge in the foreground colour, the title in the background colour.
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"

// Vertical by default (the rounded edge on the left, on the right with flip;
// the title turned on its side); horizontal puts the rounded edge at the top
// (the bottom with flip). The title is drawn whole, never shortened: a cut
// caption can read as something else, so each dialog gives a title that fits
// its bar (TextFits).
class CCaptionBar : public CArea
{
public:
    static constexpr uint32_t kWidth = 50;
    static constexpr uint32_t kHeight = 200;
    static constexpr int32_t kFontSize = 18;

    CCaptionBar(CArea* parent, bool flip);

    // Relayout only when the shown text changes.
    void SetText(const std::string& text, bool translate = false, bool upper = false);
    std::string GetText() const { return mText; }
    // True when the title fits the bar's length at its size, with the margin kept free.
    bool TextFits();
    void SetShowIcon(bool show);
    void SetShowTopImage(bool show);
    void SetHorizontal(int32_t horizontal);
    void SetIcon(const CImage& image);
    void SetTopImage(const CImage& image);
    bool IsFlipped() const { return mFlip; }

    // Colour 0 colours the frame (rendered again).
    void SetForeground(const CColour8& colour) override;
    // Colour 1 and the text colour.
    void SetBackground(const CColour8& colour) override;
    // Ignored: the title follows the background.
    void SetTextColour(const CColour8& colour) override;
    void Layout() override;
    void Draw() override;

private:
    std::string mText;
    CImage mIcon;
    CImage mFrame;
    CImage mTopImage;
    bool mShowIcon = false;
    bool mShowTopImage = false;
    int32_t mHorizontal = 0;
    bool mFlip;
};
