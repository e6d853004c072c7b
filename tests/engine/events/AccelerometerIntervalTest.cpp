// Queued accelerometer samples reach listeners at most once per interval of
// the Director's clock; faster ones merge, the latest winning.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

class AccelerometerIntervalTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    /// A running scene and one listener that notes what it hears.
    void start() {
        Director::getInstance()->runWithScene(Scene::create());
        dispatcher = EventDispatcher::getInstance();
        dispatcher->addEventListenerWithFixedPriority(
            EventListenerAcceleration::create([this](Acceleration* a, Event*) {
                heard.push_back(a->y);
                heardAt.push_back(Director::getInstance()->getTotalFrames());
            }),
            -1);
        Device::setAccelerometerEnabled(true);
    }
    void stop() {
        EventDispatcher::destroyInstance();
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        Device::setAccelerometerEnabled(false);
        Device::setAccelerometerInterval(1.0 / 60);
        queued = 0;
        heard.clear();
        heardAt.clear();
    }

    /// Queues `count` samples numbered on from the last one, then runs a frame of `dt`.
    void frame(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            dispatcher->queueAcceleration({0, static_cast<double>(++queued), -1, 0});
        Director::getInstance()->mainLoop(dt);
    }

    EventDispatcher* dispatcher = nullptr;
    int queued = 0;
    std::vector<double> heard;      // the y of each sample heard: its number
    std::vector<uint64_t> heardAt;  // the frame each was heard in
};

TEST_F(AccelerometerIntervalTest, ListenersHearAtMostOneSampleAnIntervalAndTheLatestWins) {
    struct Case {
        const char* name;
        double interval;
        int perFrame;     // samples queued in each frame that queues any
        int everyNth;     // frames that queue: every nth one
        size_t expected;  // samples heard over 60 frames of 1/60 s
    };
    const Case cases[] = {
        {"default interval, a sample a frame", 1.0 / 60, 1, 1, 60},
        {"default interval, a slower source", 1.0 / 60, 1, 3, 20},
        {"half the frame rate", 1.0 / 30, 1, 1, 30},
        {"twenty a second", 0.05, 1, 1, 20},
        {"ten a second", 0.1, 1, 1, 10},
        {"twice a second", 0.5, 1, 1, 2},
        {"once a second", 1.0, 1, 1, 1},
        {"shorter than a frame, two samples a frame", 1.0 / 120, 2, 1, 60},
        {"default interval, four samples a frame", 1.0 / 60, 4, 1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        start();
        Device::setAccelerometerInterval(c.interval);
        std::vector<int> latestBy;  // the last sample queued before each frame ended
        for (int f = 1; f <= 60; ++f) {
            frame(f % c.everyNth == 0 ? c.perFrame : 0);
            latestBy.push_back(queued);
        }
        EXPECT_EQ(heard.size(), c.expected);
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i], latestBy[heardAt[i] - 1]) << "sample " << i << " is not the latest";
            if (i > 0) {
                EXPECT_GT(heardAt[i], heardAt[i - 1]) << "two samples in one frame";
            }
        }
    }
}

TEST_F(AccelerometerIntervalTest, FrameTimesJitteringAroundTheIntervalPassEverySample) {
    for (int f = 0; f < 60; ++f) frame(1, f % 2 ? 0.0178f : 0.0155f);
    EXPECT_EQ(heard.size(), 60u);
}

TEST_F(AccelerometerIntervalTest, ASampleHeldBackGoesOutWhenDueWithoutAnotherFollowing) {
    Device::setAccelerometerInterval(0.1);
    for (int f = 0; f < 6; ++f) frame(1);  // a burst of six, one a frame
    for (int f = 0; f < 10; ++f) frame(0);
    EXPECT_EQ(heard, (std::vector<double>{1, 6}));
    EXPECT_EQ(heardAt, (std::vector<uint64_t>{1, 7}));
}

TEST_F(AccelerometerIntervalTest, AfterAQuietSpellTheNextSampleIsHeardAtOnce) {
    Device::setAccelerometerInterval(0.5);
    frame(1);
    for (int f = 0; f < 40; ++f) frame(0);
    frame(1);
    frame(1);
    // Heard at frames 1 and 42; the one at 43 waits for its half second.
    EXPECT_EQ(heardAt, (std::vector<uint64_t>{1, 42}));
}

TEST_F(AccelerometerIntervalTest, AHeldSampleIsDroppedWhenTheAccelerometerGoesOff) {
    Device::setAccelerometerInterval(0.5);
    frame(1);
    frame(1);  // held back
    Device::setAccelerometerEnabled(false);
    frame(0);
    Device::setAccelerometerEnabled(true);
    for (int f = 0; f < 40; ++f) frame(0);
    EXPECT_EQ(heard, (std::vector<double>{1}));
}

}  // namespace
}  // namespace engine
