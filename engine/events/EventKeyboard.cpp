/*
 * Translates between SDL key symbols, KeyCode values and the lower-case names scripts use. The
 * code relies on the numeric order of KeyCode: names are found by indexing kNames with the enum
 * value, and runs of letters, digits and function keys are mapped by adding an offset to the first
 * key of the run. Whatever is not recognised becomes KEY_NONE or "none", so callers get no
 * separate error.
 */
#include "engine/events/EventKeyboard.h"

#include <SDL_keycode.h>

#include <array>
#include <cstring>

namespace engine {

namespace {

using KeyCode = EventKeyboard::KeyCode;

// KEY_F12 must stay the last enumerator, since the table size and both lookups take their bound
// from it. KEY_ESCAPE shares the value of KEY_BACK and so has no slot of its own in kNames.
constexpr int kKeyCount = static_cast<int>(KeyCode::KEY_F12) + 1;

// Indexed by KeyCode.
constexpr std::array<const char*, kKeyCount> kNames = {
    "none",  "back", "menu", "backspace", "tab", "enter", "space", "left", "right", "up", "down",
    "shift", "ctrl", "alt",  "0",         "1",   "2",     "3",     "4",    "5",     "6",  "7",
    "8",     "9",    "a",    "b",         "c",   "d",     "e",     "f",    "g",     "h",  "i",
    "j",     "k",    "l",    "m",         "n",   "o",     "p",     "q",    "r",     "s",  "t",
    "u",     "v",    "w",    "x",         "y",   "z",     "f1",    "f2",   "f3",    "f4", "f5",
    "f6",    "f7",   "f8",   "f9",        "f10", "f11",   "f12",
};

// Valid only while the enumerators from `first` on are consecutive; there is no range check here,
// so callers test the symbol first.
KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

}  // namespace

KeyCode EventKeyboard::fromSdlKeycode(int32_t sym) {
    // SDL letter symbols are the lower-case ASCII codes: for 'd', 100 - 97 = 3, and KEY_A + 3 is
    // KEY_D.
    if (sym >= SDLK_a && sym <= SDLK_z) return offset(KeyCode::KEY_A, sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return offset(KeyCode::KEY_0, sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return offset(KeyCode::KEY_F1, sym - SDLK_F1);
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::KEY_BACK;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::KEY_MENU;
        case SDLK_BACKSPACE:
            return KeyCode::KEY_BACKSPACE;
        case SDLK_TAB:
            return KeyCode::KEY_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        case SDLK_LEFT:
            return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN_ARROW;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::KEY_CTRL;
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::KEY_ALT;
        default:
            return KeyCode::KEY_NONE;
    }
}

const char* EventKeyboard::nameOf(KeyCode key) {
    int i = static_cast<int>(key);
    // The range check covers values cast from arbitrary integers, which would otherwise index
    // outside the table.
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : "none";
}

KeyCode EventKeyboard::fromName(const std::string& name) {
    // The table holds only "back" for this key, so the alias needs its own test.
    if (name == "escape") return KeyCode::KEY_BACK;
    // Starts at 1 because "none" gives KEY_NONE through the final return anyway. The comparison is
    // case-sensitive: "A" is unknown.
    for (int i = 1; i < kKeyCount; ++i)
        if (name == kNames[static_cast<size_t>(i)]) return static_cast<KeyCode>(i);
    return KeyCode::KEY_NONE;
}

}  // namespace engine
