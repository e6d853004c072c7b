#include <gtest/gtest.h>

#include <vector>

#include "app/DrawGate.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace {

// Records the scenes it is asked to draw.
class DrawLog : public engine::DirectorHooks {
public:
    void drawScene(engine::Scene* scene) override { drawn.push_back(scene); }
    std::vector<engine::Scene*> drawn;
};

class DrawGateTest : public ::testing::Test {
protected:
    engine::test::HeadlessDirector clock_;
    DrawLog log_;
    app::DrawGate gate_{&log_};
    void SetUp() override { clock_.director()->addHooks(&gate_); }
    void TearDown() override {
        gate_.dropPending();
        clock_.director()->removeHooks(&gate_);
    }
};

TEST_F(DrawGateTest, DeferredFramesAreDrawnOnlyWhenShownAndOnlyTheLast) {
    gate_.setDeferred(true);
    clock_.step(19);  // frames that run ahead of their showing
    EXPECT_TRUE(log_.drawn.empty());
    // A scene change before the showing: the frame shown is the new scene's.
    engine::Scene* next = engine::Scene::create();
    clock_.director()->replaceScene(next);
    clock_.step();
    gate_.drawPending();
    ASSERT_EQ(log_.drawn.size(), 1u);
    EXPECT_EQ(log_.drawn[0], next);
    gate_.drawPending();  // nothing ran since: nothing to draw again
    EXPECT_EQ(log_.drawn.size(), 1u);
}

TEST_F(DrawGateTest, FramesAreDrawnAtOnceUnlessDeferredAndNeverWhileDrawingIsOff) {
    clock_.step(2);
    EXPECT_EQ(log_.drawn.size(), 2u);
    gate_.setDeferred(true);
    gate_.setDrawing(false);
    clock_.step(3);
    gate_.drawPending();
    EXPECT_EQ(log_.drawn.size(), 2u);
}

}  // namespace
