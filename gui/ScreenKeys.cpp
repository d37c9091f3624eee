// Key translation of the event loop (shift, caps lock, num lock) and the global shortcuts.
#include "gui/Screen.h"

namespace {

// One row of a lookup table: ApplyShift and ApplyNumLock scan the rows in order and return the
// result of the first row whose key matches.
struct TKeyPair
{
    uint32_t key;
    uint32_t result;
};

// The printable keys whose shifted character differs (US layout).
constexpr TKeyPair kShiftedKeys[] = {
    {'\'', '"'}, {',', '<'}, {'-', '_'}, {'.', '>'}, {'/', '?'},
    {'0', ')'}, {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},
    {'5', '%'}, {'6', '^'}, {'7', '&'}, {'8', '*'}, {'9', '('},
    {';', ':'}, {'=', '+'}, {'[', '{'}, {'\\', '|'}, {']', '}'},
};

// Keypad keys and F12 mapped to characters; any other key comes back from ApplyNumLock unchanged.
constexpr TKeyPair kNumLockKeys[] = {
    {SDLK_KP0, '0'}, {SDLK_KP1, '1'}, {SDLK_KP2, '2'}, {SDLK_KP3, '3'}, {SDLK_KP4, '4'},
    {SDLK_KP5, '5'}, {SDLK_KP6, '6'}, {SDLK_KP7, '7'}, {SDLK_KP8, '8'}, {SDLK_KP9, '9'},
    {SDLK_KP_MINUS, '_'}, {SDLK_KP_ENTER, 13}, {SDLK_F12, '='},
};

struct TShortcut
{
    uint32_t modifiers;  // any of these held
    uint32_t key;        // lower case or a key symbol
    TUserEvent event;
};

constexpr uint32_t kMeta = KMOD_META;
constexpr uint32_t kAlt = KMOD_ALT;
// Both bits in one mask: HandleShortcut accepts a row when any held modifier shares a bit with it,
// so either Ctrl or Meta suffices.
constexpr uint32_t kCtrlOrMeta = KMOD_CTRL | KMOD_META;

constexpr TShortcut kShortcuts[] = {
    {kMeta, 'q', USEREVENT_QUIT},
    {kAlt, SDLK_F4, USEREVENT_QUIT},
    {kCtrlOrMeta, 'a', USEREVENT_SELECT_ALL},
    {kCtrlOrMeta, 'c', USEREVENT_COPY},
    {kCtrlOrMeta, 's', USEREVENT_SAVE},
    {kCtrlOrMeta, 'v', USEREVENT_PASTE},
    {kCtrlOrMeta, 'x', USEREVENT_CUT},
    {kCtrlOrMeta, 'y', USEREVENT_REDO},
    {kCtrlOrMeta, 'z', USEREVENT_UNDO},
};

// Only ASCII upper-case letters change, so 'C' becomes 'c' while key symbols such as SDLK_F4 pass
// through and can sit in the table.
uint32_t ToLower(uint32_t key)
{
    return (key >= 'A' && key <= 'Z') ? key + ('a' - 'A') : key;
}

}  // namespace

uint32_t ApplyShift(uint32_t key, bool shift, bool capsLock)
{
    if (key == SDLK_TAB || key == SDLK_CAPSLOCK || key == SDLK_RSHIFT || key == SDLK_LSHIFT)
        return key;
    if (shift)
    {
        for (const TKeyPair& pair : kShiftedKeys)
        {
            if (pair.key == key)
                return pair.result;
        }
    }
    // Letters flip case only when exactly one of shift and caps lock is on: 'a' with both gives
    // 'a', with caps lock alone 'A'.
    if (key >= 'a' && key <= 'z' && shift != capsLock)
        return key - ('a' - 'A');
    return key;
}

uint32_t ApplyNumLock(uint32_t key)
{
    for (const TKeyPair& pair : kNumLockKeys)
    {
        if (pair.key == key)
            return pair.result;
    }
    return key;
}

void HandleShortcut(uint32_t key, uint32_t mods, bool& handled)
{
    const uint32_t lower = ToLower(key);
    for (const TShortcut& shortcut : kShortcuts)
    {
        // Extra modifiers do not prevent a match, so Ctrl+Shift+Z still pushes undo, and lowering
        // the key lets 'Z' match 'z'.
        if ((mods & shortcut.modifiers) != 0 && lower == shortcut.key)
        {
            PushUserEvent(shortcut.event);
            handled = true;
            // At most one event is pushed per key; when nothing matches, handled keeps whatever
            // the caller put in it.
            return;
        }
    }
}
