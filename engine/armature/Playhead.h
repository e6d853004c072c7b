// Where a movement stands in its frames, and which stretches of frames a
// clock step passes over (for frame events and loop and end events).
#pragma once

#include <cmath>

namespace engine::armature {

/// Time in frames within one movement. advance() walks a step of the clock
/// and reports each stretch of frames it covers, so the caller can fire the
/// frame events inside it. A looping movement wraps at its duration; a
/// non-looping one stops there.
class Playhead {
public:
    enum class Mark { None, LoopComplete, Complete };

    /// Starts at frame 0; frame 0 itself is covered by the first step.
    void start(int durationFrames, bool loop);
    void stop() { running_ = false; }

    bool running() const { return running_; }
    bool loop() const { return loop_; }
    int duration() const { return duration_; }
    /// Frames into the current loop, 0 <= frame <= duration.
    double frame() const { return frame_; }
    /// Loops finished so far.
    int loopsDone() const { return loops_; }

    /// Moves on by `frames`. For every stretch covered, calls
    /// span(from, to, includeFrom, mark): frame events with from < f <= to
    /// (or f == from when includeFrom) belong to it, and `mark` says whether
    /// the stretch ends a loop or the movement. A span that returns false
    /// stops the walk (the listener started something else). A negative or
    /// infinite step, or one that is not a number, is ignored.
    template <class Span>
    void advance(double frames, Span&& span);

private:
    // Float clock steps add up to slightly less than a whole frame count;
    // this much short of a boundary still counts as reaching it.
    static constexpr double kEpsilon = 1e-3;
    // A huge step (a stalled clock, a silly speed) is not walked loop by loop.
    static constexpr int kMaxLoopsPerStep = 64;

    double frame_ = 0;
    int duration_ = 1;
    int loops_ = 0;
    bool loop_ = false;
    bool running_ = false;
    bool fresh_ = false;
};

template <class Span>
void Playhead::advance(double frames, Span&& span) {
    if (!running_ || !(frames >= 0) || !std::isfinite(frames)) return;
    double end = frame_ + frames;
    for (int walked = 0; end >= duration_ - kEpsilon; ++walked) {
        bool includeFrom = fresh_;
        double from = frame_;
        fresh_ = false;
        if (!loop_) {
            frame_ = duration_;
            running_ = false;
            span(from, static_cast<double>(duration_), includeFrom, Mark::Complete);
            return;
        }
        end -= duration_;
        frame_ = 0;
        ++loops_;
        fresh_ = true;
        if (!span(from, static_cast<double>(duration_), includeFrom, Mark::LoopComplete)) return;
        if (walked + 1 >= kMaxLoopsPerStep) end = std::fmod(end, duration_);
    }
    bool includeFrom = fresh_;
    double from = frame_;
    fresh_ = false;
    frame_ = end < 0 ? 0 : end;
    span(from, frame_, includeFrom, Mark::None);
}

}  // namespace engine::armature
