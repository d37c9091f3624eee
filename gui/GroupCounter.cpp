// The group counter: bounded stepping with an optional wrap, and its digits.
#include "gui/GroupCounter.h"

#include <algorithm>
#include <cstdio>
#include <string>

CGroupCounter::CGroupCounter(CArea* parent, bool wrap) : CAreaGroup(parent), mWrap(wrap)
{
    SetName("CGroupCounter");
}

CGroupCounter::~CGroupCounter() = default;

void CGroupCounter::SetValue(int32_t value)
{
    if (value == mValue)
        return;
    mValue = value;
    // Invalidate runs only on a real change, so setting the same value again repaints nothing; no
    // bound is checked here.
    Invalidate();
}

void CGroupCounter::SetMin(int32_t minimum)
{
    if (minimum == mMin)
        return;
    mMin = minimum;
    if (static_cast<uint32_t>(mMin) > static_cast<uint32_t>(mValue))
        SetValue(mMin);
}

void CGroupCounter::SetMax(int32_t maximum)
{
    if (maximum == mMax)
        return;
    mMax = maximum;
    if (static_cast<uint32_t>(mMax) < static_cast<uint32_t>(mValue))
        SetValue(mMax);
}

void CGroupCounter::SetDigits(int32_t digits)
{
    if (digits == mDigits)
        return;
    mDigits = digits;
    Invalidate();
}

int32_t CGroupCounter::Stepped(int64_t value, int64_t delta, int32_t minimum, int32_t maximum, bool wrap)
{
    // The sum is formed in 64 bits: value 2147483647 plus delta 1 gives 2147483648, which reaches
    // the clamp below instead of wrapping to a negative int.
    int64_t candidate = value + delta;
    if (wrap)
    {
        // Example with wrap: value 99, delta 3, bounds 0 to 100: range 101, candidate 102 becomes
        // 1. Without wrap the clamp below gives 100.
        const int64_t range = static_cast<int64_t>(maximum) - minimum + 1;
        if (candidate > maximum)
            candidate -= range;
        if (candidate < minimum)
            candidate += range;
    }
    // Each direction is corrected at most once, so a delta larger than the range can still fall
    // outside the bounds; the clamp then settles it.
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(candidate, minimum), maximum));
}

void CGroupCounter::Step(int32_t delta)
{
    SetValue(Stepped(mValue, delta, mMin, mMax, mWrap));
}

int32_t CGroupCounter::FittingFontSize(const std::string& text, int32_t width)
{
    int32_t size = kDigitsFontSize;
    // Sizes are tried downward from 24. The loop stops at kSmallestDigitsFontSize without
    // measuring it, so that size comes back unmeasured when nothing larger fits.
    for (; size > kSmallestDigitsFontSize; --size)
    {
        SetFontSize(size);
        int32_t textWidth = 0;
        int32_t textHeight = 0;
        GetTextSize(text, textWidth, textHeight);
        if (textWidth <= width)
            break;
    }
    return size;
}

std::string CGroupCounter::GetValueText() const
{
    char text[16];
    // The cast shows a negative value in its unsigned form, e.g. -1 as 4294967295. Sixteen bytes
    // hold those ten digits and the terminator.
    std::snprintf(text, sizeof text, mDigits == 2 ? "%02u" : "%03u", static_cast<uint32_t>(mValue));
    return text;
}

void CGroupCounter::Draw()
{
    CAreaGroup::Draw();
    const CRect client = GetClientRect();
    const CPoint anchor(client.GetX() + static_cast<int32_t>(client.GetWidth() / 2),
        client.GetY() + static_cast<int32_t>(client.GetHeight() / 2));
    // The size changes mark the counter dirty again; the paint clears the mark after Draw.
    const std::string text = GetValueText();
    SetFontSize(FittingFontSize(text, static_cast<int32_t>(client.GetWidth())));
    DrawText(text, anchor, ALIGN_CENTRE, ALIGN_MIDDLE, true);
    // Puts the font back at kFontSize for whatever draws after the counter.
    SetFontSize(kFontSize);
}
