// The frame loop, scene switching, the virtual clock and the design resolution.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/core/DirectorHooks.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Each override except update() logs first and then calls the Scene version, so an entry marks the
// start of a step and the log shows call order. The log is borrowed, and the destructor writes to
// it too, so it has to outlive every scene that holds it.
class LoggingScene : public Scene {
public:
    static LoggingScene* create(std::string label, Log* log) {
        auto* scene = new LoggingScene(std::move(label), log);
        scene->init();
        // The pool owns the first reference. A caller gets a borrowed pointer, and a scene that
        // nobody retains is destroyed when a frame drains the pool.
        scene->autorelease();
        log->push_back("created " + scene->label_);
        return scene;
    }
    void onEnter() override {
        log_->push_back("enter " + label_);
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + label_);
        Scene::onExit();
        // Called after Scene::onExit(), so a replaceScene() made here reaches the director while
        // it is still taking this scene off the stage. An empty function is skipped.
        if (whileLeaving) whileLeaving();
    }
    void cleanup() override {
        log_->push_back("cleanup " + label_);
        Scene::cleanup();
    }
    void update(float) override { log_->push_back("update " + label_); }

    /// Runs as the scene leaves the stage.
    std::function<void()> whileLeaving;

protected:
    LoggingScene(std::string label, Log* log) : label_(std::move(label)), log_(log) {}
    ~LoggingScene() override { log_->push_back("destroyed " + label_); }

private:
    std::string label_;
    Log* log_;
};

class LoggingHooks : public DirectorHooks {
public:
    // Registration lasts exactly as long as the object. As a local in a test body it is removed
    // before the fixture's director goes away.
    explicit LoggingHooks(Log* log) : log_(log) { Director::getInstance()->addHooks(this); }
    ~LoggingHooks() override { Director::getInstance()->removeHooks(this); }
    void dispatchQueuedInput() override { log_->push_back("input"); }
    void drawScene(Scene* scene) override {
        // The comparison is made at draw time, so after a switch "draw running" proves that the
        // incoming scene is drawn and not the one that just left.
        log_->push_back(scene == Director::getInstance()->getRunningScene() ? "draw running" : "draw other");
    }
    void frameEnded() override { log_->push_back("frame ended"); }

private:
    Log* log_;
};

class DirectorTest : public ::testing::Test {
protected:
    Log log;  // outlives the Director
    // Members are destroyed in reverse order, so scenes that die with the director can still write
    // to log. Initialisers run in declaration order, so the director pointer below is fetched once
    // this object is set up.
    test::HeadlessDirector headless{640, 960, false};
    Director* director = Director::getInstance();
};

TEST_F(DirectorTest, AFrameRunsInputSchedulerSwitchDrawAndDrainInThatOrder) {
    director->runWithScene(LoggingScene::create("old", &log));
    director->getRunningScene()->scheduleUpdate();
    // runWithScene() has already put the scene on stage. This frame is run for its pool drain,
    // which drops the factory's reference; without it "destroyed old" would come from the drain of
    // the measured frame instead of from the switch.
    headless.step();
    LoggingHooks hooks(&log);
    log.clear();

    director->replaceScene(LoggingScene::create("new", &log));
    // replaceScene() only records the request. Nothing has left or entered yet, so the creation
    // entry stands alone until the next step.
    EXPECT_EQ(log, (Log{"created new"}));
    log.clear();
    headless.step();
    // The old scene's update still runs this frame; it is released only after
    // the new one is on stage, and the pool drain releases nothing of the old.
    EXPECT_EQ(log, (Log{"input", "update old", "exit old", "cleanup old", "enter new", "destroyed old",
                        "draw running", "frame ended"}));
}

TEST_F(DirectorTest, ASceneHeldElsewhereOutlivesTheSwitch) {
    director->runWithScene(LoggingScene::create("old", &log));
    RefPtr<Scene> held(director->getRunningScene());
    director->replaceScene(LoggingScene::create("new", &log));
    // One step both switches scenes and drains the pool, which leaves held as the last reference.
    // Clearing it then destroys the scene at once, outside any frame.
    headless.step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "destroyed old"), 0);
    log.clear();
    held = nullptr;
    EXPECT_EQ(log, (Log{"destroyed old"}));
}

TEST_F(DirectorTest, TheLastReplaceInAFrameWins) {
    director->runWithScene(LoggingScene::create("a", &log));
    director->replaceScene(LoggingScene::create("b", &log));
    // The second request overwrites the first. The pool still holds b at this point, so it
    // survives log.clear() and its destruction is logged during the step below.
    director->replaceScene(LoggingScene::create("c", &log));
    log.clear();
    headless.step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter b"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter c"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "destroyed b"), 1);  // never shown, drained
}

TEST_F(DirectorTest, RunWithSceneWhileASceneRunsActsAsReplaceScene) {
    // With fatal assertions off, a failed check is counted instead of ending the run, so the test
    // can show that the count did not move. The setting does not belong to the fixture, so it is
    // put back afterwards.
    setAssertFatal(false);
    int asserts = assertCount();
    director->runWithScene(LoggingScene::create("first", &log));
    director->runWithScene(LoggingScene::create("loading", &log));
    EXPECT_EQ(assertCount(), asserts);
    setAssertFatal(true);
    log.clear();
    headless.step();
    // There is no "enter first" here because the first call staged its scene immediately, before
    // the log was cleared. The second call found a scene running and waited for the frame.
    EXPECT_EQ(log, (Log{"exit first", "cleanup first", "enter loading", "destroyed first"}));
}

TEST_F(DirectorTest, ASceneAskedForWhileTheOldOneLeavesWaitsForTheNextFrame) {
    // The steps below drain the pool, so this RefPtr keeps the scene alive for the checks whatever
    // the director does with its own reference. The callback captures it by reference, so it must
    // also outlive the leaving scene's exit.
    RefPtr<Scene> third(LoggingScene::create("third", &log));
    auto* leaving = LoggingScene::create("old", &log);
    leaving->whileLeaving = [&] { director->replaceScene(third); };
    director->runWithScene(leaving);
    director->replaceScene(LoggingScene::create("new", &log));
    // Two requests meet in this frame: new is being switched in when the exit of old asks for
    // third. The switch in progress finishes with new, and third stays pending for the second
    // step.
    headless.step();
    EXPECT_FALSE(third->isRunning());
    EXPECT_EQ(director->getNextScene(), third.get());
    headless.step();
    EXPECT_EQ(director->getRunningScene(), third.get());
    EXPECT_TRUE(third->isRunning());

    // Ending: what the leaving scene asks for is dropped with it.
    auto* last = LoggingScene::create("last", &log);
    RefPtr<Scene> never(LoggingScene::create("never", &log));
    last->whileLeaving = [&] { director->replaceScene(never); };
    director->replaceScene(last);
    // Puts last on stage, so that it is the scene that exits when end() is carried out in the
    // following step. Its callback then makes a request in the middle of the shutdown.
    headless.step();
    director->end();
    headless.step();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_FALSE(never->isRunning());
}

TEST_F(DirectorTest, StoppedAnimationDoesNothingUntilRestarted) {
    director->runWithScene(Scene::create());
    headless.step(5);
    director->stopAnimation();
    headless.step(10);
    EXPECT_EQ(director->getTotalFrames(), 5u);
    EXPECT_FALSE(director->isAnimationRunning());
    director->startAnimation();
    // The ten stopped steps add neither frames nor time: 5 + 1 gives 6 frames and 6/60 = 0.1 s.
    // The delta after the restart is one ordinary frame, so the pause is not caught up.
    headless.step(1);
    EXPECT_EQ(director->getTotalFrames(), 6u);
    EXPECT_NEAR(director->getTotalTime(), 6.0 / 60, 1e-6);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.0f / 60);
}

TEST_F(DirectorTest, TraceLinesCarryTheVirtualTime) {
    std::vector<std::string> lines;
    // The sink writes to a local vector through a reference, so it is removed before the test
    // returns.
    Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    director->runWithScene(Scene::create());
    director->getRunningScene()->scheduleOnce([](float) { Trace::event("tick", "%s", ""); }, 0.5f, "t");
    headless.step(30);
    Trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. Thirty frames of 1/60 s bring the clock to 0.500, the moment the timer fires.
    EXPECT_EQ(lines[0].rfind("0.500 tick", 0), 0u) << lines[0];
}

TEST_F(DirectorTest, EndTakesTheSceneOffStageOnTheNextFrame) {
    director->runWithScene(LoggingScene::create("only", &log));
    director->end();
    // end() only asks for the shutdown; the scene keeps running until the next step takes it
    // through exit, cleanup and destruction.
    EXPECT_NE(director->getRunningScene(), nullptr);
    log.clear();
    headless.step();
    EXPECT_EQ(log, (Log{"exit only", "cleanup only", "destroyed only"}));
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, HooksMayRemoveThemselvesWhileBeingCalled) {
    struct OneShot : DirectorHooks {
        int calls = 0;
        void frameEnded() override {
            ++calls;
            // This changes the hook list while the director is going through it. The hook added
            // behind it must still get its call in the same frame, which is why three steps have
            // to give three "frame ended" entries.
            Director::getInstance()->removeHooks(this);
        }
    } oneShot;
    director->addHooks(&oneShot);
    LoggingHooks after(&log);
    headless.step(3);
    EXPECT_EQ(oneShot.calls, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "frame ended"), 3);
}

TEST_F(DirectorTest, AHookLeavesTheListWhenItIsDestroyed) {
    struct Counting : DirectorHooks {
        int* frames = nullptr;
        void frameEnded() override { ++*frames; }
    };
    int frames = 0;
    auto hooks = std::make_unique<Counting>();
    hooks->frames = &frames;
    director->addHooks(hooks.get());
    headless.step();
    // The address is saved before the hook dies and is only compared, never dereferenced. Counting
    // does nothing about the list itself, so removal has to come from the DirectorHooks base.
    const DirectorHooks* gone = hooks.get();
    hooks.reset();  // never removed by hand
    EXPECT_EQ(std::count(Director::hooks().begin(), Director::hooks().end(), gone), 0);
    headless.step();
    EXPECT_EQ(frames, 1);
}

TEST_F(DirectorTest, ShowAllFitsTheDesignIntoTheWindowWithBorders) {
    const struct {
        Size frame;
        float scale;
        Rect viewport;
    } cases[] = {
        {{640, 960}, 1, {0, 0, 640, 960}},
        {{1080, 1920}, 1.6875f, {0, 150, 1080, 1620}},  // taller: bands above and below
        {{2000, 960}, 1, {680, 0, 640, 960}},           // wider: bands left and right
        {{320, 480}, 0.5f, {0, 0, 320, 480}},
    };
    // The scale is the smaller of the two ratios. For 1080x1920 these are 1080/640 = 1.6875 and
    // 1920/960 = 2, so the height becomes 960 * 1.6875 = 1620 and the spare 300 pixels are split
    // into bands of 150.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        director->setFrameSize(c.frame.width, c.frame.height);
        director->setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(director->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(director->getScaleY(), c.scale);
        EXPECT_EQ(director->getViewportRect(), c.viewport);
        EXPECT_EQ(director->getWinSize(), Size(640, 960));
        EXPECT_EQ(director->getVisibleSize(), Size(640, 960));
        EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);

        // The window's top-left pixel of the design area is design (0, 960).
        Vec2 topLeft = director->convertToGL({c.viewport.origin.x, c.frame.height - c.viewport.getMaxY()});
        // Window y runs down while the viewport's y runs up, hence the subtraction in the
        // argument: for 1080x1920 the top edge is 1920 - 1770 = 150 pixels from the top.
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 960, 1e-3);
        // In the 2000x960 case x = 123 lies in the left band, outside the viewport that starts at
        // 680. The round trip holds only if neither conversion clamps to the design area.
        Vec2 back = director->convertToUI(director->convertToGL({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

TEST_F(DirectorTest, OtherPoliciesAdaptTheDesignOrCrop) {
    director->setFrameSize(1080, 1920);
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    // The width sets the scale, 1080/640 = 1.6875, and the requested height of 960 gives way to
    // 1920/1.6875, about 1137.8 units, so the viewport fills the window.
    EXPECT_NEAR(director->getWinSize().height, 1920 / 1.6875f, 1e-2);
    EXPECT_NEAR(director->getViewportRect().origin.y, 0, 1e-3);
    EXPECT_NEAR(director->getViewportRect().size.height, 1920, 1e-2);

    director->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    // The larger ratio wins here, 2 over 1.6875. The window then shows 1080/2 = 540 of the 640
    // design units, and the 100 that are cropped leave 50 on each side.
    EXPECT_FLOAT_EQ(director->getScaleX(), 2);
    EXPECT_NEAR(director->getVisibleSize().width, 540, 1e-3);
    EXPECT_NEAR(director->getVisibleOrigin().x, 50, 1e-3);
}

}  // namespace
}  // namespace engine
