/*
 * Queues one accelerometer sample of a shake for the game and, while tracing is on, records its
 * three axes.
 */
#include "app/ShakeBurst.h"

#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"

namespace app {

void ShakeBurst::queue(int step, double now) {
    engine::Acceleration a = sample(step, now);
    engine::EventDispatcher::getInstance()->queueAcceleration(a);
    if (engine::Trace::enabled()) engine::Trace::event("accel", "%.3f %.3f %.3f", a.x, a.y, a.z);
}

}  // namespace app
