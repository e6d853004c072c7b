/*
 * Turns a list of parsed commands into queued touches, keys and shake samples, one frame at a
 * time. Before each frame, beforeFrame() first continues the command left pending, then starts
 * further ones until one has to wait for a later frame. start() sets up the state that
 * continuePending() works from, and resolve() turns script points into positions at the moment of
 * use. Trace lines arrive through onTrace() and feed both the waits and the gate answer. A failure
 * is recorded by fail() and ends the run at the next state check.
 */
#include "app/ScriptRunner.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "app/SceneQuery.h"
#include "app/ShakeBurst.h"
#include "engine/base/Printable.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"

namespace app {

namespace {

using Op = ScriptCommand::Op;

// One id for every touch, so that a press, its moves and its release form one gesture even when
// separate commands queue them.
constexpr int kTouchId = 0;
// Clock sums of 1/60 drift below the exact value; a wait ends within this.
constexpr double kTimeSlack = 1e-6;
engine::EventDispatcher& input() { return *engine::EventDispatcher::getInstance(); }

// A script's token as a message shows it: cut and with control bytes escaped.
std::string shown(const std::string& token) { return engine::printable(token, 80); }

// A gate's answer as traced: a short run of digits.
bool allDigits(const std::string& text) {
    // At most nine digits, so std::stoll and the plus or minus one in startAnswer() cannot
    // overflow.
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, Services services)
    : script_(std::move(script)), services_(std::move(services)) {
    // The gate commands count as well as the waits, because startAnswer() types digits that
    // onTrace() took from a trace line.
    for (const ScriptCommand& cmd : script_.commands())
        readsTrace_ =
            readsTrace_ || cmd.op == Op::WaitFor || cmd.op == Op::AnswerGate || cmd.op == Op::AnswerGateWrong;
}

// A command that ends here does not use up the frame: the next one starts in the same call. After
// a tap, for instance, one call queues the press, and the next call queues the release and goes on
// with the script.
ScriptRunner::State ScriptRunner::beforeFrame(double now) {
    if (state_ != State::Running) return state_;
    if (pending_ != Pending::None) {
        if (continuePending(now)) return state_;
        pending_ = Pending::None;
        // A pending command can also end by failing, such as a wait that ran out of time, and then
        // nothing more may start.
        if (state_ != State::Running) return state_;
    }
    runCommands(now);
    return state_;
}

// Lines are queued for matching only while a wait is pending, but gate lines are followed at all
// times, since a gate may open long before the script answers it.
void ScriptRunner::onTrace(const std::string& line) {
    if (pending_ == Pending::WaitFor) unread_.push_back(line);
    std::istringstream in(line);
    std::string time, kind, what, action;
    if (!(in >> time >> kind >> what) || kind != "gate") return;
    // "gate open ACTION ANSWER"; a passed or closed gate has no answer left.
    gateAnswer_.clear();
    // If the answer word is absent the string stays empty, which startAnswer() treats as no open
    // gate.
    if (what == "open" && in >> action) in >> gateAnswer_;
}

// Each call is one half of a key stroke, so a digit takes two frames. For "42", step 0 presses 4,
// step 1 releases it, step 2 presses 2, and step 3 releases it and returns false.
bool ScriptRunner::typeDigit(int line) {
    if (digitStep_ >= 2 * digits_.size()) return false;
    const bool press = digitStep_ % 2 == 0;
    ScriptPoint key;
    key.kind = ScriptPoint::Kind::Name;
    key.name = std::string("Button_key_") + digits_[digitStep_ / 2];
    key.text = "@" + key.name;
    ++digitStep_;
    if (!press) {
        // The release goes where the press went, without a new lookup, so it is delivered even if
        // the key has moved or vanished since.
        input().queueTouchEnded(kTouchId, lastTouch_);
        return digitStep_ < 2 * digits_.size();
    }
    engine::Vec2 p;
    if (!resolve(key, line, p)) return false;
    input().queueTouchBegan(kTouchId, p);
    lastTouch_ = p;
    return true;
}

// Consumes lines up to and including the first match and leaves later ones for a wait that follows
// directly. Lines that do not match are dropped for good.
bool ScriptRunner::takeTraceMatch(const ScriptCommand& cmd) {
    while (!unread_.empty()) {
        std::istringstream in(unread_.front());
        unread_.pop_front();
        std::string word;
        in >> word;  // the time
        bool match = static_cast<bool>(in >> word) && word == cmd.traceKind;
        // Whole words are compared from the front and extra words are ignored: the pattern "gate
        // open" matches "3.2 gate open ACTION 42".
        for (size_t i = 0; match && i < cmd.traceFields.size(); ++i)
            match = static_cast<bool>(in >> word) && word == cmd.traceFields[i];
        if (match) return true;
    }
    return false;
}

bool ScriptRunner::runCommands(double now) {
    const auto& commands = script_.commands();
    while (next_ < commands.size()) {
        // Many commands can run in one frame (a row of screenshots); a stop
        // asked for meanwhile is honoured before the next one, not after all.
        if (services_.stopRequested && services_.stopRequested()) return true;
        // Moves on before starting, so a command that waits is not started again; current_ keeps
        // pointing at it meanwhile.
        const ScriptCommand& cmd = commands[next_++];
        if (start(cmd, now)) return true;
        if (state_ != State::Running) return false;
    }
    // Reached only when no command is left and none is waiting, so a script ending in a wait
    // finishes in the frame where that wait ends.
    state_ = State::Finished;
    return false;
}

// A false result means the next command may start in this frame, unless state_ has changed. Some
// commands set pending_ and still return false; the reset here clears that for the next one.
bool ScriptRunner::start(const ScriptCommand& cmd, double now) {
    current_ = &cmd;
    pending_ = Pending::None;
    // A wait sees what was traced after the script reached it; one right
    // after a met wait goes on from the line that met it, which may have
    // come in the same frame as its own.
    if (cmd.op != Op::WaitFor) unread_.clear();
    switch (cmd.op) {
        case Op::Wait:
            // With a clock at 2.0, a wait of 0.5 sets 2.5 and ends before the first frame that
            // starts at about 2.5 or later.
            until_ = now + cmd.seconds;
            pending_ = Pending::Wait;
            return cmd.seconds > kTimeSlack;
        case Op::Frames:
            framesLeft_ = cmd.frames;
            pending_ = Pending::Frames;
            return cmd.frames > 0;
        case Op::Tap:
        case Op::Down:
        case Op::Move:
        case Op::Up:
        case Op::Cancel:
        case Op::Drag:
            return startTouch(cmd, now);
        case Op::Key:
            input().queueKey(cmd.key, true);
            pending_ = Pending::Release;
            return true;
        case Op::Shake:
            // Sample 0 goes out now, and shakeStep_ names the next one; continuePending() sends
            // samples 1 to 5, one a frame.
            ShakeBurst::queue(0, now);
            shakeStep_ = 1;
            pending_ = Pending::Shake;
            return true;
        case Op::VideoFinished:
            if (services_.videoFinished) services_.videoFinished();
            return false;
        case Op::Screenshot:
            if (services_.screenshot) {
                std::string why = services_.screenshot(cmd.file);
                if (!why.empty()) fail(cmd.line, "screenshot " + shown(cmd.file) + ": " + why);
            }
            return false;
        case Op::Dump:
            if (services_.dump) services_.dump();
            return false;
        case Op::Quit:
            state_ = State::Finished;
            return false;
        case Op::WaitFor:
            // Finds something only directly after another wait, whose leftover lines were kept;
            // then no frame passes between the two.
            if (takeTraceMatch(cmd)) return false;
            until_ = now + cmd.seconds;
            pending_ = Pending::WaitFor;
            return true;
        case Op::AnswerGate:
        case Op::AnswerGateWrong:
            return startAnswer(cmd);
    }
    return false;
}

// Tap and drag hold the script for later frames, while the others return at once, so a down and a
// move can be queued for the same frame. When resolve() returns false nothing is queued: either
// the run has failed or an optional point was missing.
bool ScriptRunner::startTouch(const ScriptCommand& cmd, double now) {
    engine::Vec2 p;
    switch (cmd.op) {
        case Op::Tap:
            if (!resolve(cmd.a, cmd.line, p)) return false;
            input().queueTouchBegan(kTouchId, p);
            lastTouch_ = p;
            pending_ = Pending::Release;
            return true;
        case Op::Down:
            if (!resolve(cmd.a, cmd.line, p)) return false;
            input().queueTouchBegan(kTouchId, p);
            lastTouch_ = p;
            return false;
        case Op::Move:
            if (!resolve(cmd.a, cmd.line, p)) return false;
            input().queueTouchMoved(kTouchId, p);
            lastTouch_ = p;
            return false;
        case Op::Up:
            if (!resolve(cmd.a, cmd.line, p)) return false;
            input().queueTouchEnded(kTouchId, p);
            lastTouch_ = p;
            return false;
        case Op::Cancel:
            input().queueTouchCancelled(kTouchId, lastTouch_);
            return false;
        case Op::Drag:
            // Both ends are looked up before the press, so a missing end leaves no finger down.
            // The target stays fixed even if its node moves during the drag.
            if (!resolve(cmd.a, cmd.line, from_) || !resolve(cmd.b, cmd.line, to_)) return false;
            input().queueTouchBegan(kTouchId, from_);
            lastTouch_ = from_;
            startedAt_ = now;
            pending_ = Pending::Drag;
            return true;
        default:
            return false;
    }
}

bool ScriptRunner::startAnswer(const ScriptCommand& cmd) {
    if (gateAnswer_.empty() || !allDigits(gateAnswer_)) {
        fail(cmd.line, std::string(cmd.op == Op::AnswerGate ? "answer-gate" : "answer-gate-wrong") +
                           ": no grown-ups' gate is open (no \"gate open\" line since the last one closed)");
        return false;
    }
    // A copy, because a gate line traced while the keys are being typed changes gateAnswer_.
    digits_ = gateAnswer_;
    if (cmd.op == Op::AnswerGateWrong) {
        // As many digits as the answer, so the gate reads them all.
        long long answer = std::stoll(gateAnswer_);
        // One more than the answer, or one less if that adds a digit: 42 becomes 43, but 99
        // becomes 98 because 100 is too long.
        std::string wrong = std::to_string(answer + 1);
        digits_ = wrong.size() == gateAnswer_.size() ? wrong : std::to_string(answer - 1);
    }
    digitStep_ = 0;
    pending_ = Pending::Digits;
    return typeDigit(cmd.line);
}

bool ScriptRunner::continuePending(double now) {
    // Set whenever something is pending, because start() stores it before choosing a pending kind.
    const ScriptCommand& cmd = *current_;
    switch (pending_) {
        case Pending::None:
            return false;
        case Pending::Wait:
            return now < until_ - kTimeSlack;
        case Pending::Frames:
            // For a count of 3, the next two calls leave 2 and 1 and still wait; the third reaches
            // 0, after three frames have run.
            return --framesLeft_ > 0;
        case Pending::Release:
            if (cmd.op == Op::Key)
                input().queueKey(cmd.key, false);
            else
                input().queueTouchEnded(kTouchId, lastTouch_);
            return false;
        case Pending::Drag: {
            double elapsed = now - startedAt_;
            // Also ends a drag of zero seconds, so the division below is not reached with a zero
            // divisor.
            if (elapsed >= cmd.seconds - kTimeSlack) {
                // The last move puts the finger exactly on the target before it lifts, wherever
                // the previous frame left it.
                input().queueTouchMoved(kTouchId, to_);
                input().queueTouchEnded(kTouchId, to_);
                lastTouch_ = to_;
                return false;
            }
            // A one second drag from x 0 to x 100 is at x 25 after a quarter of a second.
            lastTouch_ = engine::Vec2::lerp(from_, to_, static_cast<float>(elapsed / cmd.seconds));
            input().queueTouchMoved(kTouchId, lastTouch_);
            return true;
        }
        case Pending::Shake:
            ShakeBurst::queue(shakeStep_++, now);
            return shakeStep_ < ShakeBurst::kSamples;
        case Pending::Digits:
            return typeDigit(cmd.line);
        case Pending::WaitFor: {
            // Looked at before the deadline, so a line traced in the last frame still meets the
            // wait.
            if (takeTraceMatch(cmd)) return false;
            if (now < until_ - kTimeSlack) return true;
            std::string pattern = cmd.traceKind;
            for (const std::string& field : cmd.traceFields) pattern += " " + field;
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", cmd.seconds);
            fail(cmd.line,
                 std::string("wait-for: no trace line \"") + shown(pattern) + "\" within " + seconds + " s");
            return false;
        }
    }
    return false;
}

bool ScriptRunner::resolve(const ScriptPoint& point, int line, engine::Vec2& out) {
    if (point.kind == ScriptPoint::Kind::Fixed) {
        out = point.point + point.offset;
        return true;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = nullptr;
    if (scene)
        node = point.kind == ScriptPoint::Kind::Name ? SceneQuery::findByName(scene, point.name)
                                                     : SceneQuery::findByTag(scene, point.tag);
    if (!node) {
        // The command is skipped and state_ stays Running, so the script goes on with the next
        // one.
        if (point.optional) return false;
        std::string what = point.kind == ScriptPoint::Kind::Name ? "named \"" + shown(point.name) + "\""
                                                                 : "tagged " + std::to_string(point.tag);
        fail(line, shown(point.text) + ": no visible node " + what + " in the running scene (" +
                       (scene ? scene->className() : "none") + ")");
        return false;
    }
    out = SceneQuery::worldCentre(node) + point.offset;
    return true;
}

std::string ScriptRunner::position() const {
    if (!current_) return script_.sourceName();
    return script_.sourceName() + ":" + std::to_string(current_->line);
}

// Only records the failure; the calling method must still return, so that the run loop sees the
// new state.
void ScriptRunner::fail(int line, const std::string& what) {
    state_ = State::Failed;
    error_ = script_.sourceName() + ":" + std::to_string(line) + ": " + what;
}

}  // namespace app
