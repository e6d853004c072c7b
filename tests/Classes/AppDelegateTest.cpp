#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/ContentTestEnv.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "support/GLTestContext.h"

class AppDelegateTest : public ContentTest {};

TEST_F(AppDelegateTest, LaunchesIntoTheLoadingSceneFromTheRealContentWithoutComplaint) {
    engine::testing::GLTestContext gl(640, 960);
    ASSERT_TRUE(gl.ok());
    std::vector<std::string> logged;
    auto oldSink = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
    // Start from a director with no scene, as the program does.
    engine::Director::destroyInstance();
    clock_.director()->setFrameSize(640, 960);
    clock_.director()->addHooks(&gl.renderer());

    AppDelegate* app = mendoraNativeStart();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_TRUE(traced("design 640.0000 960.0000 1.0000 1.0000"));
    ASSERT_NE(clock_.director()->getRunningScene(), nullptr);
    EXPECT_STREQ(clock_.director()->getRunningScene()->className(), "LogoScene");
    EXPECT_NE(UIManager::getInstance()->findForm(WND_LOGO), nullptr);

    clock_.step(1);  // the first frame draws the loading screen and loads the first sheet
    std::string shot = gl.saveFrame("mendora-loading");
    int lit = 0;
    for (int y = 0; y < 960; y += 16)
        for (int x = 0; x < 640; x += 16) lit += gl.pixel(x, y).r + gl.pixel(x, y).g > 40;
    EXPECT_GT(lit, 100) << "the loading screen looks empty: " << shot;

    for (int frameNo = 0; frameNo < 200 && Mendora::getInstance()->currentSceneId != SCENE_HOME; ++frameNo)
        clock_.step();
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME);
    EXPECT_NE(EntityMgr::getInstance()->getPlayer(), nullptr);

    engine::setLogSink(oldSink);
    for (const auto& line : logged) {
        if (line == "Mendora native start") continue;
        ADD_FAILURE() << "unexpected log line during launch: " << line;
    }
    clock_.director()->removeHooks(&gl.renderer());
    mendoraNativeStop();
}
