// A listener for accelerometer samples.
#pragma once

#include <functional>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"

namespace engine {

class Event;

/// Called with each sample while the accelerometer is on (Device).
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    /// A new, autoreleased listener.
    static EventListenerAcceleration* create(Callback callback);

    Callback onAccelerationEvent;

    bool checkAvailable() const override { return static_cast<bool>(onAccelerationEvent); }

private:
    explicit EventListenerAcceleration(Callback callback)
        : EventListener(Type::Acceleration), onAccelerationEvent(std::move(callback)) {}
    ~EventListenerAcceleration() override;
};

}  // namespace engine
