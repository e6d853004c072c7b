// One finger on the screen, from touch-down to lift.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Locations are in design units with the origin at the bottom left (the
/// space of the running scene). The dispatcher owns touches; a listener may
/// retain one to keep it past the event.
class Touch : public Ref {
public:
    /// A new, autoreleased touch that starts at `location`.
    static Touch* create(int id, Vec2 location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    /// Where the finger was at the previous event of this touch.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where the finger went down.
    Vec2 getStartLocation() const { return start_; }
    /// getLocation() - getPreviousLocation().
    Vec2 getDelta() const { return location_ - previous_; }

    /// Moves the touch: the current location becomes the previous one.
    void moveTo(Vec2 location);

private:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
