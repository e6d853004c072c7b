/*
 * Follows the x and y swings of a finger separately and keeps the times of the latest counted
 * reversals. A shake is reported when enough of them, on either axis, fall within the time window.
 */
#include "Classes/GUI/Game/ShakeGesture.h"

#include <algorithm>

bool ShakeGesture::Axis::reversesAt(float v) {
    if (direction == 0) {
        if (v != extreme) direction = v > extreme ? 1 : -1;
        extreme = v;
        return false;
    }
    if ((v - extreme) * static_cast<float>(direction) >= 0) {
        extreme = v;  // the swing goes on
        return false;
    }
    if ((extreme - v) * static_cast<float>(direction) < kMinSwing) return false;  // a tremble
    // Moving from 0 to 50 and back to 5 counts: the swing was 50 and the return 45, both at least
    // 40.
    const bool counted = (extreme - start) * static_cast<float>(direction) >= kMinSwing;
    start = extreme;
    extreme = v;
    direction = -direction;
    return counted;
}

void ShakeGesture::reset(engine::Vec2 at) {
    axes_[0] = Axis{at.x, at.x, 0};
    axes_[1] = Axis{at.y, at.y, 0};
    count_ = 0;
}

void ShakeGesture::begin(engine::Vec2 at, double /*now*/) { reset(at); }

bool ShakeGesture::move(engine::Vec2 at, double now) {
    // Both axes follow every move, so each turn is measured from its own swing.
    const bool acrossX = axes_[0].reversesAt(at.x);
    const bool acrossY = axes_[1].reversesAt(at.y);
    if (!acrossX && !acrossY) return false;
    if (count_ == kReversals) {
        // Dropping the oldest time lets a slow start be followed by a valid shake.
        std::rotate(times_.begin(), times_.begin() + 1, times_.end());
        times_.back() = now;
    } else {
        times_[static_cast<size_t>(count_++)] = now;
    }
    if (count_ < kReversals || now - times_.front() > kWindow) return false;
    reset(at);
    return true;
}
