// The text widget: one aligned line, or a word-wrapped block centred in the label; optional link look and click callbacks.
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"

// Types choose the font: 0 "ProggySquare" 12, 1 "arial" 11, 2 "arial" 8,
// any other the default font at 12.
//
// Multi-line mode (the default) wraps the text at blanks (inside a word when
// it alone is too wide) and at line feeds into an image filled with the
// background, centred in the label. One-line mode draws the text in the text colour at the
// alignment's anchor without a background of its own, so what lies beneath
// shows through; a change then repaints the parent beneath it.
class CLabel : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CLabel* label);

    static const CColour8 kLinkColour;  // (64, 64, 255)

    CLabel(CArea* parent, int32_t type);

    // With translate the phrase of the text (upper-cased when asked);
    // otherwise upper-cases each character when asked. Stored and repainted
    // only when it differs.
    void SetText(const std::string& text, bool translate = false, bool upper = false);
    std::string GetText() const { return mText; }

    // 0 left, 1 right (the default), 2 centre.
    void SetAlignment(int32_t alignment);
    int32_t GetAlignment() const { return mAlignment; }
    // 0: the text turned a quarter counter-clockwise.
    void SetHorizontal(int32_t horizontal);
    void SetMultiline(bool multiline);
    bool IsMultiline() const { return mMultiline; }
    void SetLinkLook(bool linkLook);
    bool IsLinkLook() const { return mLinkLook; }
    int32_t GetType() const { return mType; }

    void SetMouseDownCallback(void* owner, TCallback callback);
    void SetMouseUpCallback(void* owner, TCallback callback);
    void SetDoubleClickCallback(void* owner, TCallback callback);

    // The wrapped text as the next draw shows it (multi-line mode); built now
    // when a change is pending.
    const CImage& GetWrappedImage();

    void SetForeground(const CColour8& colour) override;
    void SetBackground(const CColour8& colour) override;
    void SetTextColour(const CColour8& colour) override;
    void SetFont(TFontEntry* font) override;
    void SetFontSize(int32_t points) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, TMouseButton button) override;
    void OnMouseUp(const CPoint& point) override;
    // Without a double-click callback the parent's OnDoubleClick gets it.
    void OnDoubleClick(const CPoint& point, TMouseButton button) override;

private:
    // Repaints the label, and in one-line mode what lies beneath it.
    void Repaint();
    void BuildImage();
    void WrapText(CImage& image, uint32_t heightLimit);
    int32_t AnchorX(uint32_t width) const;

    std::string mText;
    int32_t mAlignment = ALIGN_RIGHT;
    int32_t mHorizontal = 1;
    int32_t mType;
    CImage mImage;
    bool mMultiline = true;
    bool mRelayout = true;
    bool mLinkLook = false;
    void* mMouseDownOwner = nullptr;
    TCallback mMouseDownCallback = nullptr;
    void* mMouseUpOwner = nullptr;
    TCallback mMouseUpCallback = nullptr;
    void* mDoubleClickOwner = nullptr;
    TCallback mDoubleClickCallback = nullptr;
};
