// The string dialog: its children and layout, the label check, keys applied to the text, the Backspace hold.
#include "gui/DialogString.h"

#include <algorithm>

#include "gui/CaptionBar.h"
#include "gui/DialogButtons.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "gui/TextEntry.h"
#include "gui/ViewButton.h"

namespace {

constexpr uint32_t kBackspace = 8;
using dialogbuttons::kButtonWidth;
using dialogbuttons::kGap;
constexpr uint32_t kEditWidth = 500;
// The buttons' height is a fifth of what is left of the height after this.
constexpr uint32_t kButtonHeightMargin = 16;
constexpr uint32_t kButtonHeightDivisor = 5;
const CColour8 kErrorColour(255, 0, 0, 255);

}  // namespace

const char* const CDialogString::kForbiddenCharacters = "\\\"?*/:<>|";

CDialogString::CDialogString(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogString");
    mCaptionBar = new CCaptionBar(this, false);
    mCaptionBar->SetText("Edit Alias", true, true);
    AddChild(mCaptionBar);

    mEdit = new CEdit(this);
    mEdit->SetActive(true);
    mEdit->SetOnClick(this, &CDialogString::OnEditClicked);
    AddChild(mEdit);

    mOkButton = dialogbuttons::MakeButton(this, "Ok", &CDialogString::OnButtonClicked);

    mErrorLabel = new CLabel(this, 1);
    mErrorLabel->SetText("None", false, true);
    mErrorLabel->SetAlignment(ALIGN_LEFT);
    // A wrapped label draws its text in the foreground colour.
    mErrorLabel->SetTextColour(kErrorColour);
    mErrorLabel->SetForeground(kErrorColour);
    AddChild(mErrorLabel);
    AddChild(mOkButton);

    mCancelButton = dialogbuttons::MakeButton(this, "Cancel", &CDialogString::OnButtonClicked);
    AddChild(mCancelButton);

    mEraseButton = dialogbuttons::MakeButton(this, "Erase", &CDialogString::OnButtonClicked);
    AddChild(mEraseButton);

    Relayout();
    Validate();
}

CDialogString::~CDialogString() = default;

void CDialogString::SetCaption(const std::string& text)
{
    mCaptionBar->SetText(text, true, true);
}

void CDialogString::SetText(const std::string& text)
{
    mRefusedCharacter = false;
    mEdit->SetText(text, false);
    Validate();
}

std::string CDialogString::GetText() const
{
    return mEdit->GetText();
}

std::string CDialogString::CheckText(const std::string& text) const
{
    if (text.find_first_of(kForbiddenCharacters) != std::string::npos)
        return "Invalid label";
    if (text.size() > kMaxLabelLength)
        return "Label too long";
    return std::string();
}

void CDialogString::Validate()
{
    const std::string error = mRefusedCharacter ? std::string("Character cannot be used") : CheckText(mEdit->GetText());
    if (!error.empty())
        mErrorLabel->SetText(error, true, false);
    mErrorLabel->SetVisible(!error.empty() && IsVisible());
    mOkButton->SetEnabled(error.empty());
}

void CDialogString::OnButton(CArea* area)
{
    if (dialogbuttons::EndForButton(*this, area, mOkButton, mCancelButton))
        return;
    if (area != nullptr && area == mEraseButton)
    {
        mRefusedCharacter = false;
        mEdit->SetText(std::string(), false);
        Validate();
    }
}

void CDialogString::OnButtonClicked(void* owner, CAreaButton* button)
{
    static_cast<CDialogString*>(owner)->OnButton(button);
}

void CDialogString::OnEditClicked(void* owner, CEdit* edit)
{
    static_cast<CDialogString*>(owner)->OnButton(edit);
}

void CDialogString::SetVisible(bool visible)
{
    // The base shows every child with the dialog, the error line too.
    CArea::SetVisible(visible);
    if (mErrorLabel != nullptr && mEdit != nullptr && mOkButton != nullptr)
        Validate();
}

void CDialogString::Layout()
{
    if (mCaptionBar == nullptr || mEdit == nullptr || mErrorLabel == nullptr || mOkButton == nullptr
        || mCancelButton == nullptr || mEraseButton == nullptr)
        return;
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    mCaptionBar->SetHeight(height);

    const uint32_t buttonHeight =
        height > kButtonHeightMargin ? (height - kButtonHeightMargin) / kButtonHeightDivisor : 0;
    const int32_t buttonY = static_cast<int32_t>(height - buttonHeight);
    const int32_t okX = dialogbuttons::PlaceOkCancel(*this, mOkButton, mCancelButton, buttonY, buttonHeight);
    const int32_t eraseX = mCaptionBar->GetX() + static_cast<int32_t>(mCaptionBar->GetWidth()) + kGap;
    mEraseButton->SetRect(CRect(eraseX, buttonY, kButtonWidth, buttonHeight));

    const int32_t editX = std::max(0, static_cast<int32_t>(width / 2) - static_cast<int32_t>(kEditWidth / 2));
    const int32_t editY =
        std::max(0, static_cast<int32_t>(height / 2) - static_cast<int32_t>(mEdit->GetHeight() / 2));
    mEdit->SetRect(CRect(editX, editY, kEditWidth, mEdit->GetHeight()));

    const int32_t errorX = eraseX + static_cast<int32_t>(kButtonWidth) + kGap;
    const int32_t errorWidth = std::max(0, okX - kGap - errorX);
    const int32_t errorY = std::max(0, buttonY + static_cast<int32_t>(buttonHeight / 2)
            - static_cast<int32_t>(mErrorLabel->GetHeight() / 2));
    mErrorLabel->SetRect(
        CRect(errorX, errorY, static_cast<uint32_t>(errorWidth), mErrorLabel->GetHeight()));
}

void CDialogString::OnKeyDown(uint32_t key, bool& handled)
{
    std::string text = mEdit->GetText();
    bool used = false;
    ApplyKeyToText(key, text, used);
    // Never dropped without a word: the error line names the refusal, and holds OK,
    // until the operator edits the text (Backspace, Erase or a new preset). Typing on
    // keeps it, so a fast "Zürich" cannot end as an unnoticed "Zrich".
    const bool refused = IsRefusedCharacterKey(key);
    if (refused)
        mRefusedCharacter = true;
    else if (used && key == kBackspace)
        mRefusedCharacter = false;
    handled = handled || used || refused;
    if (!dialogbuttons::PressForKey(key, mOkButton, mCancelButton, handled) && key == kBackspace)
    {
        mBackspaceHoldTime = 0.0f;
        mBackspaceHeld = true;
        handled = true;
    }
    // A character that makes the text invalid is typed all the same; the error shows.
    mEdit->SetText(text, false);
    Validate();
}

void CDialogString::OnKeyUp(uint32_t key, bool& handled)
{
    // Keys that edit are taken on release too, with the text left alone.
    std::string scratch;
    ApplyKeyToText(key, scratch, handled);
    if (key == kBackspace)
    {
        mBackspaceHeld = false;
        handled = true;
    }
    else
    {
        // The release clicks and sets the result; nothing of the dialog is touched afterwards.
        dialogbuttons::ReleaseForKey(key, mOkButton, mCancelButton, handled);
    }
}

void CDialogString::Tick(float seconds)
{
    if (!mBackspaceHeld || mBackspaceHoldTime >= kBackspaceHoldSeconds)
        return;
    mBackspaceHoldTime += seconds;
    if (mBackspaceHoldTime >= kBackspaceHoldSeconds)
    {
        mEdit->SetText(std::string(), false);
        Validate();
    }
}
