// The desktop window's input: mouse motion merged the way a phone merges a
// finger's movement, presses and releases kept in order, and the window
// going to the background and back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/WindowInput.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/AudioEngine.h"
#include "support/GLTestContext.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::Vec2;

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.ok());
        director_.director()->setFrameSize(64, 64);
        director_.director()->setDesignResolutionSize(64, 64, engine::ResolutionPolicy::SHOW_ALL);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            log_ += "began@" + at(t->getLocation()) + " ";
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            log_ += "moved@" + at(t->getLocation()) + " ";
        };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            log_ += "ended@" + at(t->getLocation()) + " ";
        };
        engine::EventDispatcher::getInstance()->addEventListenerWithFixedPriority(listener, 1);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { engine::EventDispatcher::destroyInstance(); }

    static std::string at(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    static void push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void pushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    /// Polls the window like one frame of the program, then runs the frame.
    void frame(app::WindowInput& input) {
        input.poll(0);
        director_.step();
    }

    engine::testing::GLTestContext gl_{64, 64};
    engine::test::HeadlessDirector director_{64, 64};
    std::string log_;
};

TEST_F(WindowInputTest, MotionWithinAFrameArrivesAsOneMoveToTheLatestPoint) {
    app::WindowInput input(&gl_.context(), nullptr, {64, 64, false});
    push(SDL_MOUSEBUTTONDOWN, 10, 54);
    frame(input);
    for (int x = 11; x <= 40; ++x) push(SDL_MOUSEMOTION, x, 54);
    frame(input);
    // Window y runs down, design y up: window y 54 is design y 10.
    EXPECT_EQ(log_, "began@10,10 moved@40,10 ");
}

TEST_F(WindowInputTest, APressOrReleaseIsNeverMergedAway) {
    app::WindowInput input(&gl_.context(), nullptr, {64, 64, false});
    // A whole quick click and a second press, all in one frame: every phase
    // arrives, in order, the move before the release it came before.
    push(SDL_MOUSEBUTTONDOWN, 5, 59);
    push(SDL_MOUSEMOTION, 20, 59);
    push(SDL_MOUSEMOTION, 30, 59);
    push(SDL_MOUSEBUTTONUP, 31, 59);
    push(SDL_MOUSEMOTION, 50, 59);  // the button is up: no finger, no move
    push(SDL_MOUSEBUTTONDOWN, 50, 59);
    frame(input);
    EXPECT_EQ(log_, "began@5,5 moved@30,5 ended@31,5 began@50,5 ");
}

TEST_F(WindowInputTest, TheClickThatGivesTheWindowFocusIsATouch) {
    // Without the hint SDL drops a click that lands right after the window
    // got focus, before it ever becomes an event.
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
    app::WindowInput input(&gl_.context(), nullptr, {64, 64, false});
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_MOUSEBUTTONDOWN, 12, 52);
    push(SDL_MOUSEBUTTONUP, 12, 52);
    frame(input);
    EXPECT_EQ(log_, "began@12,12 ended@12,12 ");
}

TEST_F(WindowInputTest, MinimisedTheAudioHoldsStillUntilTheWindowIsBack) {
    app::WindowInput input(&gl_.context(), nullptr, {64, 64, false});
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    input.poll(0);
    EXPECT_TRUE(input.isMinimized());
    EXPECT_TRUE(engine::AudioEngine::isPaused());
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    input.poll(0);
    EXPECT_FALSE(input.isMinimized());
    EXPECT_FALSE(engine::AudioEngine::isPaused());
}

}  // namespace
