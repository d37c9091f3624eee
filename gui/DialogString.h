// The modal dialog in which the operator types one line of text: caption bar, edit field, red error line, "Ok", "Cancel", "Erase".
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"

class CAreaButton;
class CCaptionBar;
class CEdit;
class CLabel;
class CViewButton;

// 600 x 250. Keys are applied to the edit's text (ApplyKeyToText); the text
// is checked after every change and OK is enabled exactly while it passes.
// Enter and Escape press OK and Cancel on key down and release them on key
// up; a disabled OK refuses (sound, no click), so the dialog stays open.
// Backspace held for a second of ticks empties the text, once per hold.
//
// The rule here is the label rule (CheckText). A dialog for a stricter
// value derives from this one, overrides CheckText (usually calling this
// one first), sets its own caption with SetCaption and calls Validate at
// the end of its constructor, since the base constructor checks only with
// the base rule.
class CDialogString : public CArea
{
public:
    static constexpr uint32_t kWidth = 600;
    static constexpr uint32_t kHeight = 250;
    static constexpr size_t kMaxLabelLength = 64;
    static constexpr float kBackspaceHoldSeconds = 1.0f;
    // The characters no label may hold.
    static const char* const kForbiddenCharacters;

    explicit CDialogString(CArea* parent);
    ~CDialogString() override;

    // Translated and shown in capitals.
    void SetCaption(const std::string& text);
    // Presets the text (shown as given, never translated) and checks it.
    void SetText(const std::string& text);
    std::string GetText() const;
    // Shows the error of the current text, or hides the error line; enables
    // OK exactly while no error shows. A character key the text could not take
    // shows "Character cannot be used" until Backspace, Erase or SetText.
    void Validate();
    // OK and Cancel set the result; Erase empties the text; anything else
    // (the edit field) does nothing.
    void OnButton(CArea* area);

    CCaptionBar* GetCaptionBar() const { return mCaptionBar; }
    CEdit* GetEdit() const { return mEdit; }
    CLabel* GetErrorLabel() const { return mErrorLabel; }
    CViewButton* GetOkButton() const { return mOkButton; }
    CViewButton* GetCancelButton() const { return mCancelButton; }
    CViewButton* GetEraseButton() const { return mEraseButton; }
    bool IsBackspaceHeld() const { return mBackspaceHeld; }

    // Keeps the error line as the text asks when the dialog is shown again.
    void SetVisible(bool visible) override;
    void Layout() override;
    void OnKeyDown(uint32_t key, bool& handled) override;
    void OnKeyUp(uint32_t key, bool& handled) override;
    void Tick(float seconds) override;

    // The error phrase's reference for the text, empty when it is valid:
    // "Invalid label" for a forbidden character (tested first), "Label too
    // long" for more than 64 bytes.
    virtual std::string CheckText(const std::string& text) const;

private:
    static void OnButtonClicked(void* owner, CAreaButton* button);
    static void OnEditClicked(void* owner, CEdit* edit);

    CViewButton* mOkButton = nullptr;
    CViewButton* mCancelButton = nullptr;
    CViewButton* mEraseButton = nullptr;
    CEdit* mEdit = nullptr;
    CLabel* mErrorLabel = nullptr;
    CCaptionBar* mCaptionBar = nullptr;
    // The last key typed a character the text cannot take.
    bool mRefusedCharacter = false;
    float mBackspaceHoldTime = 0.0f;
    bool mBackspaceHeld = false;
};
