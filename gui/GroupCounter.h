// A group box that shows one bounded integer in large digits and steps it, with or without wrapping.
#pragma once

#include <cstdint>
#include <string>

#include "gui/AreaGroup.h"

// Value 0, minimum 0, maximum 100, two digits to start. SetValue stores any
// value; only Step keeps the value inside the bounds. SetMin and SetMax
// compare as unsigned numbers and pull the value to the new bound; Step works
// in signed arithmetic (in 64 bits, so no step overflows), so that a step
// below zero lies below the minimum. The value is shown unsigned at 24 points,
// "%02u" with two digits and "%03u" otherwise, centred in the client rectangle;
// a number too wide for it at 24 points (nine or ten digits) is drawn smaller
// until it fits.
class CGroupCounter : public CAreaGroup
{
public:
    static constexpr int32_t kDigitsFontSize = 24;
    static constexpr int32_t kSmallestDigitsFontSize = 10;

    CGroupCounter(CArea* parent, bool wrap);
    ~CGroupCounter() override;

    int32_t GetValue() const { return mValue; }
    int32_t GetMin() const { return mMin; }
    int32_t GetMax() const { return mMax; }
    int32_t GetDigits() const { return mDigits; }
    bool IsWrapping() const { return mWrap; }
    // When different: stored as given and invalidated.
    void SetValue(int32_t value);
    // When different: stored; a value below the new minimum becomes it.
    void SetMin(int32_t minimum);
    // When different: stored; a value above the new maximum becomes it.
    void SetMax(int32_t maximum);
    // 2 selects two-digit display, anything else three.
    void SetDigits(int32_t digits);
    // value + delta; with wrap, once above the maximum it is brought down by the
    // range's size, then once below the minimum up by it; then clamped to the
    // bounds (the maximum when the minimum lies above it).
    void Step(int32_t delta);
    // The value as the counter draws it.
    std::string GetValueText() const;
    // What Step gives for the value, delta and bounds, without changing anything.
    static int32_t Stepped(int64_t value, int64_t delta, int32_t minimum, int32_t maximum, bool wrap);

    void Draw() override;

private:
    // The largest size from 24 points down that fits the text into the width
    // (the smallest size when none does); leaves the font at some size.
    int32_t FittingFontSize(const std::string& text, int32_t width);

    int32_t mValue = 0;
    int32_t mMin = 0;
    int32_t mMax = 100;
    int32_t mDigits = 2;
    bool mWrap;
};
