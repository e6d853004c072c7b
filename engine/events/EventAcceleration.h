// The event handed to acceleration listeners.
#pragma once

#include "engine/events/Acceleration.h"
#include "engine/events/Event.h"

namespace engine {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& sample) : Event(Type::Acceleration), sample_(sample) {}

    const Acceleration& getAcceleration() const { return sample_; }

private:
    Acceleration sample_;
};

}  // namespace engine
