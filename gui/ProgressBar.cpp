// The progress bar: value bounds, the composed bar and its drawing.
#include "gui/ProgressBar.h"

#include <cmath>

#include "gui/FontManager.h"
#include "shared/resources/GlyphManager.h"
#include "shared/resources/LanguageManager.h"

CProgressBar::CProgressBar(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CProgressBar");
    mText = gLanguageManager != nullptr ? gLanguageManager->GetPhrase("progress", true) : std::string("PROGRESS");
    CArea::SetFont(gFontManager.GetFont("arial"));
    CArea::SetFontSize(kFontSize);
}

CProgressBar::~CProgressBar() = default;

void CProgressBar::SetValue(float fraction)
{
    float value = fraction;
    // A negative or undefined share would ask for a fill of no sensible width.
    if (std::isnan(value) || value < mMinimum)
        value = mMinimum;
    else if (value > mMaximum)
        value = mMaximum;
    if (value == mValue)
        return;
    mValue = value;
    Invalidate();
}

void CProgressBar::SetText(const std::string& text)
{
    if (text == mText)
        return;
    mText = text;
    Invalidate();
}

uint32_t CProgressBar::GetFillWidth() const
{
    const float width = static_cast<float>(GetWidth()) * mValue;
    return width > 0.0f ? static_cast<uint32_t>(width) : 0u;
}

void CProgressBar::Layout()
{
}

void CProgressBar::RenderBar()
{
    const int32_t width = static_cast<int32_t>(GetWidth());
    const int32_t height = static_cast<int32_t>(GetHeight() / 2);
    gGlyphManager.GetFrame(mBarImage, width, height, false, false);
    // No fill at all for 0: a fill frame is never narrower than a pixel.
    const uint32_t fill = GetFillWidth();
    if (fill > 0)
    {
        CImage fillFrame;
        gGlyphManager.GetFillFrame(fillFrame, static_cast<int32_t>(fill), height, false);
        mBarImage.PasteMaxAlpha(CPoint(0, 0), fillFrame);
    }
    mBarImage.Fill(GetForeground(), true);
}

void CProgressBar::Draw()
{
    RenderBar();
    Fill(GetBackground());
    DrawImage(CPoint(0, static_cast<int32_t>(GetHeight() / 2)), mBarImage);
    if (!mText.empty())
        DrawText(mText, CPoint(static_cast<int32_t>(GetWidth() / 2), kTextTop), ALIGN_CENTRE, ALIGN_TOP, true);
}
