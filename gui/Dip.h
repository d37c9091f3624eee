// A row of ten DIP switches that shows an integer bit by bit and sets its bits by clicks.
#pragma once

#include <cstdint>

#include "gui/Area.h"

// One switch: a white knob in the upper half (on) or the lower half (off) of
// a slot in the background colour. A press in the upper half turns it on, in
// the lower half off; only a real change calls the change callback.
class CDip : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CDip* dip);

    // Off, no callback, 30 x 70.
    explicit CDip(CArea* parent);
    ~CDip() override;

    bool IsOn() const { return mOn; }
    // Invalidates when it changed; calls no callback.
    void SetOn(bool on);
    void SetOnChange(void* owner, TCallback callback);
    // The knob as Draw fills it, in the switch's coordinates.
    CRect GetKnobRect() const;

    void Draw() override;
    void OnMouseDown(const CPoint& point, TMouseButton button) override;

private:
    bool mOn = false;
    TCallback mCallback = nullptr;
    void* mOwner = nullptr;
};

// Ten switches on blue with an "ON"/"OFF" legend and the numbers "1" to
// "10" above them; child i (from the left) is bit i. Only the low ten bits
// of the value are shown; a click on a switch keeps only those and calls the
// change callback once. SetValue calls nothing.
class CDipswitch : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CDipswitch* row);

    static constexpr uint32_t kSwitchCount = 10;
    static constexpr uint32_t kShownBits = 0x3FF;

    // 400 x 100, font "arial" 12, white text.
    explicit CDipswitch(CArea* parent);
    ~CDipswitch() override;

    uint32_t GetValue() const { return mValue; }
    // When different: stored whole, the switches set to its low ten bits.
    void SetValue(uint32_t value);
    void SetOnChange(void* owner, TCallback callback);
    CDip* GetDip(uint32_t index) const;
    // A switch of the row changed: its bit follows it, then the callback.
    void OnDipChange(CDip* dip);

    void Layout() override;
    void Draw() override;

private:
    static void OnDipChanged(void* owner, CDip* dip);

    uint32_t mValue = 0;
    TCallback mCallback = nullptr;
    void* mOwner = nullptr;
};
