// The edit field: layout of caption and entry, the shown text with mask, caret and shortening, the caret's blink.
#include "gui/Edit.h"

#include <algorithm>

#include "gui/DrawText.h"
#include "gui/FontManager.h"
#include "gui/Label.h"
#include "shared/foundation/Util.h"
#include "shared/resources/GlyphManager.h"
#include "shared/resources/LanguageManager.h"

namespace {

constexpr const char* kFontName = "lcddot";
constexpr double kEntryShare = 0.75;
// The text rectangle lies this far inside the entry frame.
constexpr unsigned kTextInset = 2;
// The text's top edge sits this far above the field's middle.
constexpr int32_t kTextRise = 5;
constexpr const char* kCaret = "|";
// A text of more bytes than this (or 4 per pixel of room, when more) cannot
// fit: it loses its middle at once instead of five bytes per measuring pass.
constexpr size_t kMinPreCut = 64;
constexpr int32_t kTextVerticalTop = 3;

}  // namespace

std::string ShortenInMiddle(std::string text, int32_t room, size_t minLength,
    const std::function<int32_t(const std::string&)>& measure)
{
    const size_t cap = std::max(kMinPreCut, 4 * (static_cast<size_t>(std::max(room, 0)) + 1));
    return Util::ShortenMiddleToFit(std::move(text),
        [room, &measure](const std::string& shown) { return measure(shown) <= room; }, minLength, cap);
}

CEdit::CEdit(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CEdit");
    mCaptionLabel = new CLabel(this, 1);
    mCaptionLabel->SetAlignment(ALIGN_RIGHT);
    AddChild(mCaptionLabel);
    CArea::SetFont(gFontManager.GetFont(kFontName));
    CArea::SetFontSize(kFontSize);
    CArea::SetTextColour(GetForeground());
    Relayout();
}

CEdit::~CEdit() = default;

void CEdit::SetText(const std::string& text, bool translate)
{
    const std::string stored =
        translate && gLanguageManager != nullptr ? gLanguageManager->GetPhrase(text, false) : text;
    if (stored == mText)
        return;
    mText = stored;
    Invalidate();
}

void CEdit::SetCaption(const std::string& text, bool translate)
{
    mCaptionLabel->SetText(text, translate, false);
}

std::string CEdit::GetCaption() const
{
    return mCaptionLabel->GetText();
}

void CEdit::SetCaptionWidth(int32_t pixels)
{
    if (!mAutomaticCaptionWidth && pixels == mCaptionWidth)
        return;
    mCaptionWidth = pixels;
    mAutomaticCaptionWidth = false;
    Relayout();
}

void CEdit::SetPassword(bool on)
{
    mPassword = on;
    Invalidate();
}

void CEdit::SetActive(bool on)
{
    if (on == mActive)
        return;
    mActive = on;
    Invalidate();
}

void CEdit::SetAlignment(int32_t alignment)
{
    if (alignment == mAlignment)
        return;
    mAlignment = alignment;
    Invalidate();
}

void CEdit::SetOnClick(void* owner, TCallback function)
{
    mClickOwner = owner;
    mClickFunction = function;
}

void CEdit::Layout()
{
    if (mCaptionLabel == nullptr)
        return;
    const int32_t width = static_cast<int32_t>(GetWidth());
    int32_t entryWidth = 0;
    if (mAutomaticCaptionWidth)
        entryWidth = static_cast<int32_t>(GetWidth() * kEntryShare);
    else
        // A caption wider than the field leaves the entry no room (never a negative width).
        entryWidth = width - std::clamp(mCaptionWidth, 0, width);
    const int32_t entryX = width - entryWidth;
    mEntryRect = CRect(entryX, 0, static_cast<uint32_t>(entryWidth), GetHeight());
    mCaptionLabel->SetRect(CRect(0, 0, static_cast<uint32_t>(entryX), GetHeight()));
}

int32_t CEdit::TextRoom() const
{
    CRect textRect = mEntryRect;
    textRect.Shrink(kTextInset);
    return static_cast<int32_t>(textRect.GetWidth()) - 2 * mMargin;
}

int32_t CEdit::MeasureWidth(const std::string& text)
{
    int32_t width = 0;
    int32_t height = 0;
    MeasureText(text, GetFont(), GetFontSize(), width, height);
    return width;
}

std::string CEdit::GetShownText()
{
    if (mEntryRect.GetWidth() == 0 || mEntryRect.GetHeight() == 0)
        return std::string();
    std::string shown = mPassword ? std::string(mText.size(), '*') : mText;
    if (mActive && mCaretPhase)
        shown += kCaret;
    if (shown.empty())
        return shown;
    return ShortenInMiddle(shown, TextRoom(), kMinShortened,
        [this](const std::string& text) { return MeasureWidth(text); });
}

void CEdit::DrawFrame()
{
    Fill(GetBackground());
    // No room for an entry: no frame at all.
    if (mEntryRect.GetWidth() == 0 || mEntryRect.GetHeight() == 0)
        return;
    gGlyphManager.GetFrame(mFrame, static_cast<int>(mEntryRect.GetWidth()),
        static_cast<int>(mEntryRect.GetHeight()), false, false);
    mFrame.Fill(GetForeground(), true);
    DrawImage(mEntryRect.GetPosition(), mFrame);
}

void CEdit::Draw()
{
    DrawFrame();
    const std::string shown = GetShownText();
    if (shown.empty())
        return;
    CRect textRect = mEntryRect;
    textRect.Shrink(kTextInset);
    const int32_t x = mAlignment == ALIGN_LEFT ? textRect.GetX() + mMargin : textRect.GetRight() - mMargin;
    const int32_t y = static_cast<int32_t>(GetHeight() / 2) - kTextRise;
    DrawText(shown, CPoint(x, y), mAlignment, kTextVerticalTop, true);
}

void CEdit::OnMouseUp(const CPoint&)
{
    // Last: the callback may delete the field.
    if (mClickFunction != nullptr)
        mClickFunction(mClickOwner, this);
}

void CEdit::Tick(float seconds)
{
    if (mBlinkTime > kBlinkSeconds)
    {
        mCaretPhase = !mCaretPhase;
        mBlinkTime = 0.0f;
        Invalidate();
    }
    else
    {
        mBlinkTime += seconds;
    }
}
