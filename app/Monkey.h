// A tireless, careless player: random input over whatever scene is running.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}

namespace app {

/// Plays taps (on shown nodes more often than on empty places), drags
/// between nodes and points (now and then with a second finger, now and then
/// cancelled), back keys, shakes, reported reward videos and pauses. Every
/// choice comes from one generator seeded with the seed, and the game runs
/// on virtual time, so a seed replays the same run.
class Monkey {
public:
    explicit Monkey(unsigned seed);

    /// Queues the input of the frame that starts at `now` seconds.
    void beforeFrame(double now);

    unsigned seed() const { return seed_; }
    /// Gestures started so far.
    long long events() const { return events_; }
    /// Frames seen per running scene, by class name.
    const std::map<std::string, long long>& scenes() const { return scenes_; }

private:
    enum class Gesture { None, Tap, Drag, SecondFinger, Key, Shake, Pause };

    void startGesture(double now);
    bool continueGesture(double now);  // true while the gesture goes on
    /// A point to touch: the centre of a shown node, or anywhere on screen.
    engine::Vec2 pickPoint(bool nodesFirst);
    void collectShown(engine::Node* root);
    int below(int n);  // 0 .. n-1
    bool chance(int percent) { return below(100) < percent; }

    unsigned seed_;
    std::mt19937 rng_;
    long long events_ = 0;
    std::map<std::string, long long> scenes_;
    std::vector<engine::Node*> shown_;  // not owned; only used while collecting

    Gesture gesture_ = Gesture::None;
    int framesLeft_ = 0;
    int totalFrames_ = 0;
    int step_ = 0;
    bool cancelAtEnd_ = false;
    engine::Vec2 from_;
    engine::Vec2 to_;
    engine::Vec2 second_;
};

}  // namespace app
