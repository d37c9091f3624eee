// The single-line text field: a right-aligned caption, an entry frame with the text (or asterisks) and a blinking caret.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"

class CLabel;

// 200 x 40. The caption fills the part left of the entry; the entry takes
// 75 % of the width, or what SetCaptionWidth leaves. The text is drawn in the
// "lcddot" font at 12, shortened around its middle with "..." while it is
// wider than the entry (texts of 6 bytes or fewer never are). While active
// a "|" caret follows the text every other blink.
//
// The field takes no keys: its owner applies them to GetText and writes the
// result back with SetText. A mouse-up calls the click callback.
class CEdit : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CEdit* edit);

    static constexpr uint32_t kWidth = 200;
    static constexpr uint32_t kHeight = 40;
    static constexpr int32_t kFontSize = 12;
    static constexpr int32_t kMargin = 10;
    // The caret flips on the first tick after this much time.
    static constexpr float kBlinkSeconds = 0.5f;
    static constexpr size_t kMinShortened = 6;

    explicit CEdit(CArea* parent);
    ~CEdit() override;

    // Stored and repainted only when it differs; with translate its phrase is stored.
    void SetText(const std::string& text, bool translate = false);
    std::string GetText() const { return mText; }
    void SetCaption(const std::string& text, bool translate = false);
    std::string GetCaption() const;
    // The caption part becomes that many pixels wide (0 .. the field's width)
    // and the entry takes the rest; the 75 % rule no longer applies.
    void SetCaptionWidth(int32_t pixels);
    void SetPassword(bool on);
    bool IsPassword() const { return mPassword; }
    void SetActive(bool on);
    bool IsActive() const { return mActive; }
    // Of the text inside the entry: 0 left, 2 centre, anything else right.
    void SetAlignment(int32_t alignment);
    int32_t GetAlignment() const { return mAlignment; }
    void SetOnClick(void* owner, TCallback function);

    CLabel* GetCaptionLabel() const { return mCaptionLabel; }
    // Where the entry frame lies; empty (width 0) when the caption leaves no room.
    CRect GetEntryRect() const { return mEntryRect; }
    bool IsCaretPhaseOn() const { return mCaretPhase; }
    // The text as the next draw shows it: masked, with the caret when it is
    // on, shortened to the entry; empty when nothing is drawn.
    std::string GetShownText();

    void Layout() override;
    void Draw() override;
    void OnMouseUp(const CPoint& point) override;
    void Tick(float seconds) override;

private:
    void DrawFrame();
    // The room the text may take inside the entry.
    int32_t TextRoom() const;
    int32_t MeasureWidth(const std::string& text);

    std::string mText;
    int32_t mCaptionWidth = 0;
    bool mPassword = false;
    bool mAutomaticCaptionWidth = true;
    bool mCaretPhase = false;
    bool mActive = false;
    int32_t mAlignment = ALIGN_LEFT;
    CImage mFrame;
    int32_t mMargin = kMargin;
    CRect mEntryRect;
    CLabel* mCaptionLabel = nullptr;
    void* mClickOwner = nullptr;
    TCallback mClickFunction = nullptr;
    float mBlinkTime = 0.0f;
};

// The text shortened for a room of that many pixels: while wider (as the
// measure says) and longer than minLength bytes, the five bytes around its
// middle become "..." (widened to whole UTF-8 characters). A text far longer
// than the room could show loses its middle at once before any measuring.
std::string ShortenInMiddle(std::string text, int32_t room, size_t minLength,
    const std::function<int32_t(const std::string&)>& measure);
