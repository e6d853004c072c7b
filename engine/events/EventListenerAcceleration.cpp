/*
 * Builds accelerometer listeners that already hold their callback, autoreleased, so a caller
 * retains one it keeps unregistered.
 */
#include "engine/events/EventListenerAcceleration.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    auto* listener = new EventListenerAcceleration(std::move(callback));
    listener->autorelease();
    return listener;
}

EventListenerAcceleration::~EventListenerAcceleration() = default;

}  // namespace engine
