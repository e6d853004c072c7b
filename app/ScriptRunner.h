// Plays an input script frame by frame against the running game.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "app/Script.h"
#include "engine/base/Vec2.h"

namespace app {

/// Commands queue their input on the EventDispatcher (touch id 0) and look
/// their points up in the Director's running scene when they run. Time is
/// the caller's clock: the seconds of frames run so far, which keeps going
/// while the Director's animation is stopped (a reward video playing).
///
/// Timing: input commands queue for the next frame and do not wait,
/// except `tap` and `key`, which leave one frame between press and release.
/// `drag` presses, moves once a frame along the line, and lifts at the end
/// in the frame that reaches it. A shake is one sample a frame over six
/// frames, its y swinging by more than 1 g between samples. `wait-for`
/// counts only lines traced after the script reached it, or after the line
/// that met the `wait-for` just before it, and fails the run when its
/// seconds pass first. `answer-gate` taps, one key a frame apart, the
/// digits of the answer in the last `gate open` line traced, on the nodes
/// named `Button_key_D`; it fails when no gate is open.
class ScriptRunner {
public:
    enum class State { Running, Finished, Failed };

    /// What the runner cannot do itself. Each may be empty.
    struct Services {
        /// Renders the current frame into a PNG file; returns "" or what went wrong.
        std::function<std::string(const std::string& file)> screenshot;
        /// Writes the dump of the running scene.
        std::function<void()> dump;
        /// The host reported a watched reward video.
        std::function<void()> videoFinished;
        /// True when the run is asked to stop (a signal): no further
        /// command starts, even within a frame, and the runner stays Running.
        std::function<bool()> stopRequested;
    };

    ScriptRunner(Script script, Services services);

    /// True when the script waits for trace lines (`wait-for`): the caller
    /// then traces, to a file or not, and hands every line to onTrace.
    bool readsTrace() const { return readsTrace_; }
    /// One trace line as written ("T KIND FIELDS..."); a `wait-for` waiting
    /// now looks at it before the next frame.
    void onTrace(const std::string& line);

    /// Runs the commands due before the frame that starts at `now` seconds:
    /// up to the first one that waits for later frames. The frame should be
    /// run whatever the state, so that input already queued is delivered.
    State beforeFrame(double now);
    State state() const { return state_; }
    /// "SOURCE:LINE: what went wrong" once Failed.
    const std::string& error() const { return error_; }
    /// "SOURCE:LINE" of the command running or waiting now ("SOURCE" before the first).
    std::string position() const;

private:
    enum class Pending { None, Wait, Frames, Release, Drag, Shake, WaitFor, Digits };

    /// Runs commands until one waits (true) or the script stops (false).
    bool runCommands(double now);
    /// Starts one command; true when it leaves something pending.
    bool start(const ScriptCommand& cmd, double now);
    /// The touch commands (tap, down, move, up, cancel, drag) of start().
    bool startTouch(const ScriptCommand& cmd, double now);
    /// answer-gate and answer-gate-wrong: types the gate's answer, or one beside it.
    bool startAnswer(const ScriptCommand& cmd);
    /// Continues the pending command; true while it still waits.
    bool continuePending(double now);
    /// False when the node is missing: the run fails, unless the point is
    /// optional and the command is only skipped.
    bool resolve(const ScriptPoint& point, int line, engine::Vec2& out);
    void fail(int line, const std::string& what);
    /// Looks at the unread lines up to the first that `cmd` waits for; true when one was.
    bool takeTraceMatch(const ScriptCommand& cmd);
    /// Presses or releases (odd steps) the key of the next digit to type; false when done or failed.
    bool typeDigit(int line);

    Script script_;
    Services services_;
    size_t next_ = 0;
    State state_ = State::Running;
    std::string error_;

    Pending pending_ = Pending::None;
    double until_ = 0;
    long long framesLeft_ = 0;
    const ScriptCommand* current_ = nullptr;  // not owned: in script_
    engine::Vec2 from_;
    engine::Vec2 to_;
    double startedAt_ = 0;
    int shakeStep_ = 0;
    engine::Vec2 lastTouch_;
    bool readsTrace_ = false;
    std::deque<std::string> unread_;  // lines traced during a wait, not yet looked at
    std::string gateAnswer_;          // of the gate open now, "" while none is
    std::string digits_;              // what `answer-gate` types
    size_t digitStep_ = 0;
};

}  // namespace app
