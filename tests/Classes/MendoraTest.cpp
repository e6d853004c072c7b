/*
 * Checks how the design size is derived from the screen size, and how Mendora reacts to scene
 * requests. The first test writes shared globals and puts a 640x960 result back at its end; the
 * scene tests send a status change, then step the headless director so that a pending scene
 * becomes the running one.
 */
#include <gtest/gtest.h>

#include "Classes/ContentTestEnv.h"
#include "Classes/Mendora.h"
#include "engine/core/Director.h"
#include "support/HeadlessDirector.h"

TEST(Mendora, DesignSizeFollowsTheScreenAspect) {
    struct Case {
        float w, h, designW, designH, scaleW, scaleH;
    } cases[] = {
        {768, 1024, 720, 960, 1.125f, 1}, {1080, 1920, 640, 1137.7778f, 1, 1.1851852f},
        {640, 960, 640, 960, 1, 1},       {1920, 1080, 1706.6667f, 960, 2.6666667f, 1},
        {320, 480, 640, 960, 1, 1},
    };
    for (const auto& c : cases) {
        computeDesignSize(c.w, c.h);
        // At 1080x1920 the width stays 640 and the height becomes 640 * 1920 / 1080 = 1137.78,
        // which is 1.185 times 960.
        EXPECT_NEAR(DEFAULT_W, c.designW, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(DEFAULT_H, c.designH, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(SCALE_W, c.scaleW, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(SCALE_H, c.scaleH, 1e-5) << c.w << "x" << c.h;
    }
    computeDesignSize(640, 960);
}

TEST(Mendora, AnUnknownSceneIdIsStoredAndTheSceneStays) {
    engine::test::HeadlessDirector clock;
    auto* running = clock.scene();
    Mendora::getInstance()->onStatusChanged(static_cast<ESceneID>(9));
    clock.step();
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, 9);
    EXPECT_EQ(clock.director()->getRunningScene(), running);
    Mendora::destroyInstance();
}

class MendoraSceneTest : public ContentTest {};

TEST_F(MendoraSceneTest, ASecondRequestForThePendingSceneKeepsTheFirstWithItsForm) {
    EntityMgr::getInstance()->createPlayer();
    auto* mendora = Mendora::getInstance();
    mendora->onStatusChanged(SCENE_HOME);
    engine::Scene* first = clock_.director()->getNextScene();
    mendora->onStatusChanged(SCENE_HOME);  // a double tap in the same frame
    EXPECT_EQ(clock_.director()->getNextScene(), first);
    clock_.step();
    ASSERT_EQ(clock_.director()->getRunningScene(), first);
    EXPECT_NE(UIManager::getInstance()->findForm(WND_HOME), nullptr);
    // Both requests are traced, although the second one replaced nothing.
    EXPECT_EQ(tracedWithPrefix("status 2"), 2);
}
