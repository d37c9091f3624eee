// Key translation and global shortcuts of the event loop: shift, caps lock, num lock, Ctrl/Meta/Alt combinations.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/Screen.h"

using namespace guitest;

TEST(ScreenKeysTest, ApplyShiftTable)
{
    struct TCase
    {
        uint32_t key;
        bool shift;
        bool caps;
        uint32_t expected;
    };
    const TCase cases[] = {
        {'a', true, false, 'A'},
        {'a', false, true, 'A'},
        {'a', true, true, 'a'},
        {'z', false, false, 'z'},
        {'1', true, false, '!'},
        {'1', false, true, '1'},
        {'2', true, false, '@'},
        {'0', true, false, ')'},
        {'9', true, false, '('},
        {'\'', true, false, '"'},
        {',', true, false, '<'},
        {'-', true, false, '_'},
        {'.', true, false, '>'},
        {'/', true, false, '?'},
        {';', true, false, ':'},
        {'=', true, false, '+'},
        {'[', true, false, '{'},
        {'\\', true, false, '|'},
        {']', true, false, '}'},
        {'6', true, true, '^'},
        {'-', false, false, '-'},
        {SDLK_UP, false, true, SDLK_UP},
        {SDLK_UP, true, false, SDLK_UP},
        {SDLK_TAB, true, false, SDLK_TAB},
        {SDLK_LSHIFT, true, false, SDLK_LSHIFT},
        {SDLK_CAPSLOCK, false, true, SDLK_CAPSLOCK},
        {'`', true, false, '`'},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.expected, ApplyShift(c.key, c.shift, c.caps)) << c.key << " " << c.shift << c.caps;
}

TEST(ScreenKeysTest, ApplyNumLockTable)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {SDLK_KP0, '0'}, {SDLK_KP5, '5'}, {SDLK_KP9, '9'}, {SDLK_KP_MINUS, '_'},
        {SDLK_KP_ENTER, 13}, {SDLK_F12, '='}, {SDLK_KP_PLUS, SDLK_KP_PLUS}, {'a', 'a'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ApplyNumLock(c.first)) << c.first;
}

TEST(ScreenKeysTest, ShortcutTablePushesUserEvents)
{
    CSdlEvents events;
    ASSERT_TRUE(events.ok);
    struct TCase
    {
        uint32_t key;
        uint32_t mods;
        int expected;  // 0: not a shortcut
    };
    const TCase cases[] = {
        {'a', KMOD_LCTRL, USEREVENT_SELECT_ALL},
        {'C', KMOD_RCTRL, USEREVENT_COPY},
        {'s', KMOD_LMETA, USEREVENT_SAVE},
        {'v', KMOD_CTRL, USEREVENT_PASTE},
        {'x', KMOD_LCTRL, USEREVENT_CUT},
        {'y', KMOD_LCTRL, USEREVENT_REDO},
        {'Z', KMOD_LCTRL | KMOD_LSHIFT, USEREVENT_UNDO},
        {'q', KMOD_LMETA, USEREVENT_QUIT},
        {'Q', KMOD_RMETA, USEREVENT_QUIT},
        {SDLK_F4, KMOD_LALT, USEREVENT_QUIT},
        {'q', KMOD_LCTRL, 0},
        {SDLK_F4, KMOD_LCTRL, 0},
        {'a', KMOD_LALT, 0},
        {'a', KMOD_NONE, 0},
        {'b', KMOD_LCTRL, 0},
    };
    for (const TCase& c : cases)
    {
        bool handled = false;
        HandleShortcut(c.key, c.mods, handled);
        const std::vector<SDL_Event> pushed = CSdlEvents::TakeAll();
        if (c.expected == 0)
        {
            EXPECT_FALSE(handled) << c.key;
            EXPECT_TRUE(pushed.empty()) << c.key;
        }
        else
        {
            EXPECT_TRUE(handled) << c.key;
            ASSERT_EQ(1u, pushed.size()) << c.key;
            EXPECT_EQ(SDL_USEREVENT, pushed[0].type);
            EXPECT_EQ(c.expected, pushed[0].user.code) << c.key;
        }
    }
}

// Through the loop: the key press is translated before areas see it, a
// shortcut reaches neither the areas nor the application, and a key nobody
// handles reaches the application untranslated.
TEST(ScreenKeysTest, KeysThroughTheLoop)
{
    CSdlEvents events;
    ASSERT_TRUE(events.ok);
    COffscreenScreen screen;
    std::vector<std::string> log;
    CRecordingArea root(nullptr, CRect(0, 0, 800, 600), &log, "root");
    root.handledKeys = {'A'};
    SetRootArea(&root);
    CRecordingApplication app;
    CScopedApplication scope(&app);

    HandleEvent(KeyEvent(true, 'a', KMOD_LSHIFT));
    HandleEvent(KeyEvent(true, 'b', KMOD_CAPS));
    HandleEvent(KeyEvent(true, SDLK_KP5, KMOD_NUM));
    HandleEvent(KeyEvent(false, SDLK_KP5, KMOD_NUM));
    HandleEvent(KeyEvent(false, 'a', KMOD_LSHIFT));
    HandleEvent(KeyEvent(true, 'z', KMOD_LCTRL | KMOD_LSHIFT));

    const std::vector<std::string> expected = {
        "root:keydown 65", "root:press 65",
        "root:keydown 66", "root:press 66",
        "root:keydown 53", "root:press 53",
        "root:keyup 53", "root:release 53",
        "root:keyup 97", "root:release 97",
    };
    EXPECT_EQ(expected, log);
    // 'A' was handled; 'B', keypad 5 and its release were not and arrive
    // untranslated; the shortcut went nowhere.
    EXPECT_EQ((std::vector<int>{'b', SDLK_KP5}), app.keysDown);
    EXPECT_EQ((std::vector<int>{SDLK_KP5, 'a'}), app.keysUp);
    const std::vector<SDL_Event> pushed = CSdlEvents::TakeAll();
    ASSERT_EQ(1u, pushed.size());
    EXPECT_EQ(USEREVENT_UNDO, pushed[0].user.code);
}

// With a root area, and the events as SDL sends them: a modifier key's own press and release
// carry no modifier bits, the keys typed while it is held do.
TEST(ScreenKeysTest, ModifierFlagsFollowKeysAndClearOnFocusLoss)
{
    COffscreenScreen screen;
    CRecordingArea root(nullptr, CRect(0, 0, 800, 600), nullptr, "root");
    SetRootArea(&root);
    HandleEvent(KeyEvent(true, SDLK_LCTRL));
    HandleEvent(KeyEvent(true, SDLK_RALT, KMOD_LCTRL));
    HandleEvent(KeyEvent(true, SDLK_LSHIFT, KMOD_LCTRL | KMOD_RALT));
    EXPECT_TRUE(IsCtrlDown());
    EXPECT_TRUE(IsAltDown());
    EXPECT_TRUE(IsShiftDown());
    EXPECT_TRUE(CArea::IsCtrlDown());
    HandleEvent(KeyEvent(false, SDLK_RALT, KMOD_LCTRL | KMOD_LSHIFT));
    EXPECT_FALSE(IsAltDown());
    EXPECT_TRUE(IsShiftDown());
    HandleEvent(KeyEvent(true, 'b', KMOD_LCTRL | KMOD_LSHIFT));
    HandleEvent(KeyEvent(false, 'b', KMOD_LCTRL | KMOD_LSHIFT));
    EXPECT_TRUE(IsShiftDown());
    HandleEvent(KeyEvent(false, SDLK_LSHIFT, KMOD_LCTRL));
    EXPECT_FALSE(IsShiftDown());
    HandleEvent(KeyEvent(true, SDLK_RSHIFT, KMOD_LCTRL));
    EXPECT_TRUE(IsShiftDown());

    // Focus gained again, or a mouse-focus change, clears nothing.
    SDL_Event active = {};
    active.type = SDL_ACTIVEEVENT;
    active.active.gain = 0;
    active.active.state = SDL_APPMOUSEFOCUS;
    HandleEvent(active);
    EXPECT_TRUE(IsCtrlDown());
    // The keyboard focus goes: a Ctrl released elsewhere must not stay down.
    active.active.state = SDL_APPINPUTFOCUS;
    HandleEvent(active);
    EXPECT_FALSE(IsCtrlDown());
    EXPECT_FALSE(IsShiftDown());
    EXPECT_FALSE(IsAltDown());
    SetRootArea(nullptr);
}
