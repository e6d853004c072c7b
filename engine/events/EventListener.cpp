/*
 * Defines the base destructor out of line; the rest is inline.
 */
#include "engine/events/EventListener.h"

namespace engine {

EventListener::~EventListener() = default;

}  // namespace engine
