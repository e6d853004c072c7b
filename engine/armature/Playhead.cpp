// Movement clock.
#include "engine/armature/Playhead.h"

namespace engine::armature {

// Resets the clock for a new movement; durations below 1 become 1, so each loop uses up frames.
void Playhead::start(int durationFrames, bool loop) {
    duration_ = durationFrames < 1 ? 1 : durationFrames;
    loop_ = loop;
    frame_ = 0;
    loops_ = 0;
    running_ = true;
    fresh_ = true;
}

}  // namespace engine::armature
