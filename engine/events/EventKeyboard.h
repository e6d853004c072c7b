// Key presses and releases.
#pragma once

#include <cstdint>
#include <string>

#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    /// Keys the game can tell apart. The device's back key is KEY_BACK, and
    /// on a desktop the Escape key is that same key.
    enum class KeyCode {
        KEY_NONE,
        KEY_BACK,
        KEY_ESCAPE = KEY_BACK,
        KEY_MENU,
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_ENTER,
        KEY_SPACE,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_SHIFT,
        KEY_CTRL,
        KEY_ALT,
        KEY_0,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
        KEY_F1,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12,
    };

    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}

    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

    /// The key of an SDL key symbol (SDL_Keycode); KEY_NONE for keys the game does not know.
    static KeyCode fromSdlKeycode(int32_t sdlKeycode);
    /// Lower-case name for scripts and traces: "back", "enter", "a", "f1" …; "none" for KEY_NONE.
    static const char* nameOf(KeyCode key);
    /// The key named by nameOf (also "escape" for KEY_BACK); KEY_NONE when unknown.
    static KeyCode fromName(const std::string& name);

private:
    KeyCode key_;
    bool pressed_;
};

}  // namespace engine
