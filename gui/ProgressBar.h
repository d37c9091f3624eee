// A progress bar: a fraction from 0 to 1 shown as a filled frame with a text above it.
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"

// 200 x 80: the text centred near the top, the frame in the lower half filled from
// the left by the value's share of the width, both in the foreground colour on the
// background. The text starts as the phrase "progress" upper-cased.
class CProgressBar : public CArea
{
public:
    static constexpr uint32_t kWidth = 200;
    static constexpr uint32_t kHeight = 80;
    static constexpr int32_t kFontSize = 11;
    // The top of the text.
    static constexpr int32_t kTextTop = 20;

    explicit CProgressBar(CArea* parent);
    ~CProgressBar() override;

    // Above the maximum gives the maximum; below the minimum, or not a number,
    // gives the minimum. Invalidates when the stored value changes.
    void SetValue(float fraction);
    float GetValue() const { return mValue; }
    float GetMinimum() const { return mMinimum; }
    float GetMaximum() const { return mMaximum; }

    // Shown as given; an empty text draws no text. Invalidates when it changes.
    void SetText(const std::string& text);
    std::string GetText() const { return mText; }

    // The fill's width in pixels for the current width and value.
    uint32_t GetFillWidth() const;
    // The bar as the last draw composed it.
    const CImage& GetBarImage() const { return mBarImage; }

    void Layout() override;
    void Draw() override;

private:
    // The frame of the lower half with the fill pasted in, tinted with the foreground.
    void RenderBar();

    std::string mText;
    float mValue = 0.0f;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
    CImage mBarImage;
};
