// A Director with a design size and a virtual clock, for tests: no window, no GL.
#pragma once

#include "engine/core/Director.h"

namespace engine {
class Scene;
}

namespace engine::test {

/// Resets the Director on construction and destruction, so every test starts
/// from frame 0. By default a fresh, empty Scene is running.
class HeadlessDirector {
public:
    static constexpr float kFrame = 1.0f / 60;

    explicit HeadlessDirector(float designWidth = 640, float designHeight = 960, bool withScene = true);
    ~HeadlessDirector();
    HeadlessDirector(const HeadlessDirector&) = delete;
    HeadlessDirector& operator=(const HeadlessDirector&) = delete;

    Director* director() const { return Director::getInstance(); }
    /// The running scene (null when constructed without one).
    Scene* scene() const;

    /// Runs `frames` frames of 1/60 s.
    void step(int frames = 1);
    /// Runs as many whole frames as fit in `seconds` (rounded to the nearest frame).
    void stepSeconds(double seconds);
};

}  // namespace engine::test
