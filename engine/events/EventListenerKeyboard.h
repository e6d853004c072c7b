// A listener for key presses and releases.
#pragma once

#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace engine {

/// Every active keyboard listener hears every key, in priority order, until
/// one calls stopPropagation on the event.
class EventListenerKeyboard : public EventListener {
public:
    /// A new, autoreleased listener.
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    ~EventListenerKeyboard() override;
};

}  // namespace engine
