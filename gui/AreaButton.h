// The push and toggle button: skin faces, a caption label, an icon, click sounds, hold, long press and auto-repeat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"

class CLabel;

// A press (mouse, or Press for a key) makes an enabled button pressed and
// plays its press sound; the release plays the release sound and clicks.
// Only a release that follows a press on this button does anything, so a key
// released into a dialog that opened after the key went down neither
// confirms nor cancels it. Disabling or hiding a pressed button drops the
// press without a click.
//
// Callbacks: click, release and long press share one owner (the owner of
// the last of their setters); the press callback has its own and runs only
// with both owner and function set. Each callback may delete the button:
// nothing of it is touched after one returns.
class CAreaButton : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CAreaButton* button);
    typedef void (*TPressCallback)(void* owner, CAreaButton* button, TMouseButton mouseButton);

    static constexpr uint32_t kModeToggle = 2;
    static constexpr uint32_t kNoStyle = 13;
    static constexpr float kLongPressSeconds = 1.0f;
    static constexpr float kFirstRepeatSeconds = 1.0f;

    CAreaButton(CArea* parent, int32_t look, uint32_t style, uint32_t mode);
    ~CAreaButton() override;

    // Styles 0..12 load the skin faces, sounds and caption size; every style
    // then sizes the button to its up image. The current style does nothing.
    void SetStyle(uint32_t style);
    uint32_t GetStyle() const { return mStyle; }

    void SetText(const std::string& text, bool translate = false, bool upper = false);
    std::string GetText() const;
    CLabel* GetCaptionLabel() const { return mLabel; }

    void SetIconVisible(bool visible);
    bool IsIconVisible() const { return mIconVisible; }
    void SetLabelVisible(bool visible);
    bool IsLabelVisible() const { return mLabelVisible; }
    void SetMode(uint32_t mode) { mMode = mode; }
    uint32_t GetMode() const { return mMode; }
    void SetAutoRepeat(bool autoRepeat);
    bool IsAutoRepeat() const { return mAutoRepeat; }
    // No callback.
    void SetToggled(bool toggled);
    bool IsPressed() const { return mPressed; }
    bool IsToggled() const { return mToggled; }
    int32_t GetLook() const { return mLook; }
    const CImage& GetIcon() const { return mIcon; }

    void SetOnClick(void* owner, TCallback callback);
    void SetOnRelease(void* owner, TCallback callback);
    void SetOnLongPress(void* owner, TCallback callback);
    void SetOnPress(void* owner, TPressCallback callback);

    void SetReleaseSound(const std::string& name) { mReleaseSound = name; }
    void SetPressSound(const std::string& name) { mPressSound = name; }
    void SetRefusedSound(const std::string& name) { mRefusedSound = name; }
    std::string GetReleaseSound() const { return mReleaseSound; }
    std::string GetPressSound() const { return mPressSound; }
    std::string GetRefusedSound() const { return mRefusedSound; }

    // OnMouseDown at (0, 0) with the left button; OnMouseUp at (0, 0).
    void Press();
    void Release();

    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetFont(TFontEntry* font) override;
    void SetFontSize(int32_t points) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, TMouseButton button) override;
    void OnMouseUp(const CPoint& point) override;
    void Tick(float seconds) override;

    // Copies a different image into the icon and invalidates; does not show it.
    virtual void SetIcon(const CImage& image);
    // Recolours the caption for the state; nothing here.
    virtual void UpdateColours();

protected:
    // Plays the named sound when the audio manager exists and the name is set.
    static void PlaySound(const std::string& name);
    // Pressed without a release: ends it without sound or click.
    void DropPress();

    CImage mIcon;
    CImage mUpImage;
    CImage mDownImage;
    CLabel* mLabel = nullptr;
    std::string mReleaseSound;
    std::string mPressSound;
    std::string mRefusedSound;
    uint32_t mStyle = kNoStyle;
    uint32_t mMode;
    int32_t mLook;
    bool mPressed = false;
    bool mToggled = false;
    bool mAutoRepeat = false;
    bool mLabelVisible = true;
    bool mIconVisible = false;

private:
    static void OnCaptionDown(void* owner, CLabel* label);
    static void OnCaptionUp(void* owner, CLabel* label);

    TCallback mClickCallback = nullptr;
    TCallback mReleaseCallback = nullptr;
    TCallback mLongPressCallback = nullptr;
    void* mCallbackOwner = nullptr;
    float mRepeatAccumulator = 0.0f;
    float mHeldTime = 0.0f;
    float mRepeatInterval = kFirstRepeatSeconds;
    bool mLongPressFired = false;
    void* mPressOwner = nullptr;
    TPressCallback mPressCallback = nullptr;
    // A press reached this button (taken or refused) and its release has not.
    bool mPressReceived = false;
    // False once the button is deleted: lets a caller of two callbacks in a
    // row see whether the first one deleted the button.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
