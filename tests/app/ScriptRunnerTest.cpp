/*
 * Plays short scripts through app::ScriptRunner and checks what they cause and in which frame. The
 * fixture registers listeners that log each touch, key and accelerometer event with the current
 * frame number, and its play loop alternates the runner's beforeFrame with one step of a headless
 * director while advancing its own clock. Tests then compare the log, the final state, the error
 * text and the frame count. A derived fixture also feeds trace lines to the runner for wait-for
 * commands, and one test runs the whole program to check its exit code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/ScriptRunner.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::Vec2;
using State = app::ScriptRunner::State;

// One logged event. For touches, what holds only the phase word and the position goes into at; y
// is filled for accelerometer samples alone, whose what is "accel".
struct Heard {
    long frame;
    std::string what;  // "began 10,20", "key back down", "accel 1.2"
    Vec2 at;
    double y = 0;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* input = engine::EventDispatcher::getInstance();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Makes one logging callback per phase. The inner lambda keeps the bare pointer, which is
        // fine for string literals but would dangle for a temporary string.
        auto note = [this](const char* phase) {
            return [this, phase](engine::Touch* t, engine::Event*) { heard(phase, t->getLocation()); };
        };
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            heard("began", t->getLocation());
            // Claims the touch; a one-by-one listener gets the moved, ended and cancelled calls
            // only for a touch it accepted here.
            return true;
        };
        touches->onTouchMoved = note("moved");
        touches->onTouchEnded = note("ended");
        touches->onTouchCancelled = note("cancelled");
        input->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode k, engine::Event*) {
            log_.push_back({frame_, std::string("key ") + engine::EventKeyboard::nameOf(k) + " down", {}});
        };
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode k, engine::Event*) {
            log_.push_back({frame_, std::string("key ") + engine::EventKeyboard::nameOf(k) + " up", {}});
        };
        input->addEventListenerWithFixedPriority(keys, 1);
        engine::Device::setAccelerometerEnabled(true);
        input->addEventListenerWithFixedPriority(
            engine::EventListenerAcceleration::create([this](engine::Acceleration* a, engine::Event*) {
                log_.push_back({frame_, "accel", {}, a->y});
            }),
            1);
    }
    void TearDown() override {
        engine::Device::setAccelerometerEnabled(false);
        // The listeners captured this fixture's pointer, so the dispatcher holding them has to go
        // before the fixture does.
        engine::EventDispatcher::destroyInstance();
    }

    void heard(const char* phase, Vec2 at) { log_.push_back({frame_, phase, at}); }

    // The name given to parse is what error messages start with, hence the "t.mendora:2:" in
    // expected texts. The parse check is an EXPECT because gtest's ASSERT macros cannot be used in
    // a function that returns a value.
    app::ScriptRunner runner(const std::string& text, app::ScriptRunner::Services services = {}) {
        app::Script script;
        std::string error;
        EXPECT_TRUE(app::Script::parse(text, "t.mendora", script, error)) << error;
        return app::ScriptRunner(std::move(script), std::move(services));
    }

    /// Frames as the program runs them, until the script stops; frames are
    /// counted from 1. Returns the final state.
    State play(app::ScriptRunner& r, int maxFrames = 1000) {
        State s = State::Running;
        // The state is tested only after the step, so the frame in which the runner finishes or
        // fails still runs and delivers its queued input. The limit applies to frame_ itself, not
        // to this call, and reaching it returns Running, which makes a hanging script fail the
        // test's state check.
        while (s == State::Running && frame_ < maxFrames) {
            // Called before frame_ goes up: a service run from here still sees the previous
            // frame's number, while input queued here is heard during step() under the new one.
            s = r.beforeFrame(now_);
            ++frame_;
            clock_.step();
            // Frame n is therefore handed the time (n - 1) * kFrame. The expected counts rest on
            // 60 frames a second: 0.5 s is 30 frames.
            now_ += engine::test::HeadlessDirector::kFrame;
        }
        return s;
    }

    // Renders the log as "frame:what" so that a whole run can be compared in one expectation;
    // positions are left out and checked separately.
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const Heard& h : log_) {
            char at[64];
            std::snprintf(at, sizeof at, "%ld:%s", h.frame, h.what.c_str());
            out.push_back(at);
        }
        return out;
    }

    engine::test::HeadlessDirector clock_;
    std::vector<Heard> log_;
    long frame_ = 0;
    double now_ = 0;
};

TEST_F(ScriptRunnerTest, InputLandsInTheFramesItsCommandsPromise) {
    app::ScriptRunner r = runner(
        "tap 10,20\n"  // down in frame 1, up in frame 2
        "wait 0.5\n"   // 30 frames: 2 .. 31
        "down 1,1\n"   // frame 32
        "frames 2\n"   // 32, 33
        "move 2,2\n"   // 34
        "up 3,3\n"     // 34
        "key back\n"   // pressed in 34, released in 35
        "down 5,5\n"   // 35
        "cancel\n");   // 35, where the finger last was
    EXPECT_EQ(play(r), State::Finished);
    const std::vector<std::string> expected = {
        "1:began",          "2:ended",        "32:began", "34:moved",     "34:ended",
        "34:key back down", "35:key back up", "35:began", "35:cancelled",
    };
    EXPECT_EQ(phases(), expected);
    // A tap lifts where it pressed. In entry 4, "up" reports its own point (3, 3) and not the (2,
    // 2) of the move before it; entry 8 is the cancel, which names no point and takes (5, 5) from
    // the last press.
    EXPECT_EQ(log_[0].at, Vec2(10, 20));
    EXPECT_EQ(log_[1].at, Vec2(10, 20));
    EXPECT_EQ(log_[4].at, Vec2(3, 3));
    EXPECT_EQ(log_[8].at, Vec2(5, 5));
    // The script's last frame delivered what it queued, and no more ran.
    EXPECT_EQ(frame_, 35);
}

TEST_F(ScriptRunnerTest, DragMovesOnceAFrameAlongTheLineAndLiftsAtTheEnd) {
    app::ScriptRunner r = runner("drag 0,0 60,-30 0.5\n");
    EXPECT_EQ(play(r), State::Finished);
    // Guards front(), back() and the iterator range below, which need at least a first and a last
    // entry.
    ASSERT_GE(log_.size(), 3u);
    EXPECT_EQ(log_.front().what, "began");
    EXPECT_EQ(log_.front().at, Vec2(0, 0));
    EXPECT_EQ(log_.back().what, "ended");
    EXPECT_EQ(log_.back().at, Vec2(60, -30));
    EXPECT_EQ(log_.back().frame, 31);  // 0.5 s after the press in frame 1
    // One move a frame, evenly along the line, ending on the end point.
    std::vector<Heard> moves(log_.begin() + 1, log_.end() - 1);
    ASSERT_EQ(moves.size(), 30u);
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].what, "moved");
        // The press takes frame 1, so move i falls in frame i + 2. Each step is 60/30 = 2 in x and
        // -30/30 = -1 in y: i = 0 is (2, -1) in frame 2, i = 29 is (60, -30) in frame 31.
        EXPECT_EQ(moves[i].frame, static_cast<long>(i) + 2);
        EXPECT_NEAR(moves[i].at.x, 2.0f * static_cast<float>(i + 1), 1e-3) << i;
        EXPECT_NEAR(moves[i].at.y, -1.0f * static_cast<float>(i + 1), 1e-3) << i;
    }
}

TEST_F(ScriptRunnerTest, ShakeSwingsYByMoreThanOneGFromSampleToSample) {
    app::ScriptRunner r = runner("shake\n");
    EXPECT_EQ(play(r), State::Finished);
    std::vector<double> ys;
    long lastFrame = 0;
    for (const Heard& h : log_) {
        ASSERT_EQ(h.what, "accel");
        // Starting lastFrame at 0 also requires the first sample to arrive in frame 1.
        EXPECT_EQ(h.frame, lastFrame + 1) << "one sample a frame";
        lastFrame = h.frame;
        ys.push_back(h.y);
    }
    // Three samples give at least two differences, so the loop below cannot pass by having nothing
    // to compare.
    ASSERT_GE(ys.size(), 3u);
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GT(std::abs(ys[i] - ys[i - 1]), 1.0) << i;
}

TEST_F(ScriptRunnerTest, SelectorsAimAtTheNodeCentrePlusTheOffset) {
    engine::Node* button = engine::Node::create();
    button->setName("Button_ok");
    button->setTag(42);
    button->setContentSize(engine::Size(80, 40));
    // With the anchor in the middle, the node's centre is its position, (300, 200), and the
    // expected points are that plus the offset: #42+5,-5 gives (305, 195).
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(300, 200);
    clock_.scene()->addChild(button);
    app::ScriptRunner r = runner("tap @Button_ok\ntap #42+5,-5\ndrag @Button_ok #42+0,100 0\n");
    EXPECT_EQ(play(r), State::Finished);
    // Two entries for each tap leave three for the drag, which even at 0 seconds presses at one
    // end and lifts at the other.
    ASSERT_EQ(log_.size(), 7u);
    EXPECT_EQ(log_[0].at, Vec2(300, 200));
    EXPECT_EQ(log_[2].at, Vec2(305, 195));
    EXPECT_EQ(log_[4].at, Vec2(300, 200));
    EXPECT_EQ(log_[6].what, "ended");
    EXPECT_EQ(log_[6].at, Vec2(300, 300));
}

TEST_F(ScriptRunnerTest, AMissingNodeStopsTheScriptNamingTheLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    // Comment and blank lines count towards the line number, as the second case shows. In the
    // third, 80 raw bytes are kept before the cut, with the escape character counted as one: "@",
    // ESC, "[2J" and 75 x for the selector, but 76 x for the name, which lacks the "@".
    const Case cases[] = {
        {"frames 1\ntap @Button_nope\ndump\n",
         "t.mendora:2: @Button_nope: no visible node named \"Button_nope\" in the running scene (Scene)"},
        {"# tag\n\ndrag 0,0 #77+1,1 1\ndump\n",
         "t.mendora:3: #77+1,1: no visible node tagged 77 in the running scene (Scene)"},
        // A name from a hostile script: shown cut, its escape sequence escaped.
        {"tap @\x1b[2J" + std::string(4000, 'x') + "\n",
         "t.mendora:1: @\\x1b[2J" + std::string(75, 'x') +
             "... (4005 bytes): no visible node named \"\\x1b[2J" + std::string(76, 'x') +
             "... (4004 bytes)\" in the running scene (Scene)"},
    };
    // Frame count, clock and log carry over from case to case, so an event from any earlier case
    // would also break the empty-log check.
    for (const Case& c : cases) {
        int dumps = 0;
        app::ScriptRunner::Services services;
        services.dump = [&dumps] { ++dumps; };
        app::ScriptRunner r = runner(c.script, services);
        EXPECT_EQ(play(r), State::Failed);
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(dumps, 0) << "nothing after the failed line runs";
        EXPECT_TRUE(log_.empty()) << "a drag that cannot aim does not press either";
    }
}

TEST_F(ScriptRunnerTest, AnOptionalSelectorThatMissesSkipsOnlyItsCommand) {
    engine::Node* button = engine::Node::create();
    button->setName("Button_ok");
    button->setPosition(300, 200);
    clock_.scene()->addChild(button);
    int dumps = 0;
    app::ScriptRunner::Services services;
    services.dump = [&dumps] { ++dumps; };
    app::ScriptRunner r = runner(
        "tap ?@monster-5-1\n"       // gone: nothing
        "move ?#3+0,10\n"           // gone: nothing
        "drag ?@Button_ok ?#9 1\n"  // one end gone: no press either
        "tap ?@Button_ok\n"         // there: taps as usual
        "dump\n",
        services);
    EXPECT_EQ(play(r), State::Finished);
    // The tap starts in frame 1, which shows that the three skipped commands before it use up no
    // frames.
    EXPECT_EQ(phases(), (std::vector<std::string>{"1:began", "2:ended"}));
    EXPECT_EQ(log_[0].at, Vec2(300, 200));
    EXPECT_EQ(dumps, 1);
}

class WaitForTest : public ScriptRunnerTest {
protected:
    /// Plays like the program, handing the runner the trace lines `lines`
    /// holds for a frame (by frame number, from 1) as that frame runs.
    State playTracing(app::ScriptRunner& r, const std::map<long, std::vector<std::string>>& lines) {
        State s = State::Running;
        while (s == State::Running && frame_ < 1000) {
            s = r.beforeFrame(now_);
            ++frame_;
            clock_.step();
            // Lines go in after beforeFrame has run for this frame, so a wait can act on them in
            // the next frame's call at the earliest.
            if (auto it = lines.find(frame_); it != lines.end())
                for (const std::string& line : it->second) r.onTrace(line);
            now_ += engine::test::HeadlessDirector::kFrame;
        }
        return s;
    }
};

TEST_F(WaitForTest, RunsFramesUntilALineOfThatKindStartsWithTheFields) {
    long dumpedIn = 0;
    app::ScriptRunner::Services services;
    // The service runs inside beforeFrame, before the loop raises frame_, so the frame about to
    // run is frame_ + 1.
    services.dump = [this, &dumpedIn] { dumpedIn = frame_ + 1; };
    // The second wait is met by a line of the frame that met the first.
    app::ScriptRunner r = runner(
        "wait-for 1 form-open 15 PerfectForm # the treatment is done\n"
        "wait-for 1 form-open 4 DrawForm\n"
        "dump\n",
        services);
    EXPECT_TRUE(r.readsTrace());
    // The leading time is not part of the match, and fields must match whole and in order. In
    // frame 3 the first wait is offered a longer name, a different number, another kind and a line
    // with too few fields, and takes none. In frame 10 extra fields after the match do no harm,
    // and the next line meets the second wait.
    EXPECT_EQ(
        playTracing(
            r, {{3,
                 {"0.033 form-open 15 PerfectFormX", "0.033 form-open 1 PerfectForm",
                  "0.033 form-close 15 PerfectForm", "0.033 form-open 15", "0.033 form-open 4 DrawForm"}},
                {10, {"0.150 form-open 15 PerfectForm more fields", "0.150 form-open 4 DrawForm"}}}),
        State::Finished);
    EXPECT_EQ(dumpedIn, 11) << "the command after them runs before the frame after the match";
}

TEST_F(WaitForTest, FailsNamingTheLineWhenTheSecondsPassFirst) {
    struct Case {
        const char* what;
        const char* script;
        std::map<long, std::vector<std::string>> lines;
        const char* error;
        long frames;  // run in all: the frame after the failing check runs too
    };
    // A wait begins in the frame its command is reached and fails in the first frame at or past
    // its deadline. In the first case it begins in frame 2 and 0.5 s is 30 frames, so it fails in
    // frame 32. In the second it begins in frame 3 and lasts 6 frames, giving 9; the line from
    // frame 1 came too early to count. In the third it ends in frame 7, before the line of frame 8
    // is handed over.
    const std::vector<Case> cases = {
        {"never traced",
         "frames 1\nwait-for 0.5 notify ZoomFormOpen\n",
         {},
         "t.mendora:2: wait-for: no trace line \"notify ZoomFormOpen\" within 0.5 s",
         32},
        {"traced before the wait began",
         "frames 2\nwait-for 0.1 status 2\n",
         {{1, {"0.000 status 2"}}},
         "t.mendora:2: wait-for: no trace line \"status 2\" within 0.1 s",
         9},
        {"traced after the deadline",
         "wait-for 0.1 scene\n",
         {{8, {"0.120 scene GameScene"}}},
         "t.mendora:1: wait-for: no trace line \"scene\" within 0.1 s",
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the keys of lines and the expected totals count from the start of a case, so frame
        // number and clock restart together.
        frame_ = 0;
        now_ = 0;
        app::ScriptRunner r = runner(c.script);
        EXPECT_EQ(playTracing(r, c.lines), State::Failed);
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(frame_, c.frames);
    }
}

// Uses no fixture: the program is run as a whole, so this covers the path from a failed script to
// the exit code and the error output.
TEST(WaitForProgram, ATimedOutWaitEndsTheRunWithExitOneAndTheScriptLine) {
    ProgramRun p;
    ProgramResult r = p.runScript("frames 1\nwait-for 0.5 form-open 15 PerfectForm\n");
    EXPECT_EQ(r.exitCode, 1);
    // Searches for the message instead of comparing the full text, so other output beside it does
    // not matter.
    EXPECT_NE(r.err.find("test.mendora:2: wait-for: no trace line \"form-open 15 PerfectForm\" within 0.5 s"),
              std::string::npos)
        << r.err;

    // A wait that is met goes on, also when the run writes no trace file.
    p.write("met.mendora", "wait-for 10 status 2\nwait-for 10 form-open 1 HomeForm\nquit\n");
    ProgramResult met = p.run({"--headless", "--script", "met.mendora", "--assets", MENDORA_BUILT_ASSETS,
                               "--data", p.path("data")});
    EXPECT_EQ(met.exitCode, 0) << met.err;
}

TEST_F(ScriptRunnerTest, ServicesRunInScriptOrderAndAFailedScreenshotStops) {
    std::vector<std::string> calls;
    app::ScriptRunner::Services services;
    // An empty return means the file was written; other text is the reason, which the runner
    // appends to the command in its error. The trailing dump in the script must leave no entry
    // after "shot bad.png".
    services.screenshot = [&calls](const std::string& file) {
        calls.push_back("shot " + file);
        return file == "bad.png" ? std::string("disk full") : std::string();
    };
    services.dump = [&calls] { calls.push_back("dump"); };
    services.videoFinished = [&calls] { calls.push_back("video"); };
    app::ScriptRunner r =
        runner("screenshot a.png\ndump\nvideo-finished\nscreenshot bad.png\ndump\n", services);
    EXPECT_EQ(play(r), State::Failed);
    EXPECT_EQ(r.error(), "t.mendora:4: screenshot bad.png: disk full");
    EXPECT_EQ(calls, (std::vector<std::string>{"shot a.png", "dump", "video", "shot bad.png"}));
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAndWaitsCountTheCallersClock) {
    int dumps = 0;
    app::ScriptRunner::Services services;
    services.dump = [&dumps] { ++dumps; };
    // A stopped Director (a reward video playing) must not freeze a wait.
    engine::Director::getInstance()->stopAnimation();
    // The wait is measured on the time passed to beforeFrame, which the play loop advances
    // whatever the Director does. The 0.25 s cover frames 1 to 15, and dump and quit both run in
    // frame 16.
    app::ScriptRunner r = runner("wait 0.25\ndump\nquit\ndump\n", services);
    EXPECT_EQ(play(r), State::Finished);
    EXPECT_EQ(dumps, 1);
    EXPECT_EQ(frame_, 16);  // 15 frames of waiting, then the frame of the last commands
    // Calling a finished runner again is allowed and keeps reporting Finished.
    EXPECT_EQ(r.beforeFrame(now_), State::Finished);
}

}  // namespace
