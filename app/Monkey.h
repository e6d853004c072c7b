// A tireless, careless player: random input over whatever scene is running.
#pragma once

#include <cstdint>
#include <deque>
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
///
/// Guided, most gestures make progress instead: a tool dragged onto a
/// monster it treats and rubbed there (the lens first, in the zoom view),
/// germs tapped, and the buttons that lead on from each screen pressed
/// (start, the middle card, chooser tiles, next, the decoration tools, the
/// photo buttons). The rest stay random, so guided runs still meet the odd
/// input a child makes.
class Monkey {
public:
    Monkey(unsigned seed, bool guided);

    /// Queues the input of the frame that starts at `now` seconds.
    void beforeFrame(double now);

    unsigned seed() const { return seed_; }
    bool guided() const { return guided_; }
    /// Gestures started so far.
    long long events() const { return events_; }
    /// Frames seen per running scene, by class name.
    const std::map<std::string, long long>& scenes() const { return scenes_; }

    /// Times a screen of the treatment's way was opened.
    struct Reached {
        int perfect = 0;
        int decoration = 0;
        int photo = 0;
        int wellDone = 0;
    };
    const Reached& reached() const { return reached_; }

    /// Resident memory in KiB once the game has settled: when the first
    /// patient is finished (the first well-done screen after a perfect one), else after the
    /// warm-up frames; 0 before either.
    long settledKiB() const { return settledKiB_; }
    /// The frame settledKiB() was read at, and whether a patient was finished by then.
    long long settledFrame() const { return settledFrame_; }
    bool settledAfterPatient() const { return settledAfterPatient_; }

    /// The summary line: events, frames per scene, screens reached, memory.
    std::string summary(long long frames, long endKiB) const;

    /// Resident memory of this process in KiB (0 when it cannot be read).
    static long residentKiB();

    static constexpr int kWarmUpFrames = 1000;

private:
    enum class Gesture { None, Tap, Drag, SecondFinger, Key, Shake, Pause, Guided };

    /// One step of a guided gesture. A target is a node's name or tag, looked
    /// up when the step runs (monsters move); a step whose target is gone
    /// ends the gesture, lifting the finger where it last was.
    struct Step {
        enum class Kind { Down, Move, Up, Shake, Wait } kind;
        std::string name;  // the target's name, or
        int tag = -1;      // its tag; neither: where the finger is
        engine::Vec2 offset;
        int frames = 1;  // Move: frames to glide there; Wait: frames to wait
    };

    void startGesture(double now);
    bool continueGesture(double now);  // true while the gesture goes on
    /// A point to touch: the centre of a shown node, or anywhere on screen.
    engine::Vec2 pickPoint(bool nodesFirst);
    /// Shown nodes below `root` in drawing order, whatever the last frame drew.
    void collectShown(engine::Node* root);
    /// Guided: a node that would leave the patient unfinished (not collected).
    bool skipsAhead(engine::Node* node) const;
    int below(int n);  // 0 .. n-1
    bool chance(int percent) { return below(100) < percent; }

    /// Plans a gesture that makes progress on the running screen; false when
    /// it offers none.
    bool planGuided();
    void planTool(int tool, const std::string& monster, bool lensFirst);
    void planTaps(const std::string& name, int tag, int taps);
    /// Runs the plan's next step; false once it is done.
    bool runPlan(double now);
    void noteScreens(long long frame);

    unsigned seed_;
    bool guided_;
    std::mt19937 rng_;
    long long events_ = 0;
    long long frames_ = 0;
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

    std::deque<Step> plan_;
    bool fingerDown_ = false;
    int glide_ = 0;  // frames of the current Move already made

    Reached reached_;
    bool open_[4] = {false, false, false, false};  // last frame's perfect, decoration, photo, well-done
    bool treated_ = false;                         // a perfect screen was reached
    long settledKiB_ = 0;
    long long settledFrame_ = 0;
    bool settledAfterPatient_ = false;
};

}  // namespace app
