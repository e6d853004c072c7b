// The touch event handed to one-by-one touch listeners.
#pragma once

#include "engine/events/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), code_(code), touch_(touch) {}

    EventCode getEventCode() const { return code_; }
    /// The touch this event is about (not owned).
    Touch* getTouch() const { return touch_; }

private:
    EventCode code_;
    Touch* touch_;  // not owned
};

}  // namespace engine
