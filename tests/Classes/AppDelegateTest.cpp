/*
 * Drives the application object through start, launch, background, foreground and replacement, on
 * the real content pack. The tests step a virtual clock by hand and then look at the director, the
 * trace lines and the managers, so no real time passes. Each run that begins with
 * mendoraNativeStart ends with mendoraNativeStop, since the application object outlives the
 * function that started it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/ContentTestEnv.h"
#include "Classes/LumJni.h"
#include "Classes/SoundMapping.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "support/GLTestContext.h"

class AppDelegateTest : public ContentTest {};

TEST_F(AppDelegateTest, LaunchesIntoTheLoadingSceneFromTheRealContentWithoutComplaint) {
    engine::testing::GLTestContext gl(640, 960);
    ASSERT_TRUE(gl.ok());
    std::vector<std::string> logged;
    // The sink writes into a local vector, so the old sink has to be back in place before that
    // vector goes out of scope.
    auto oldSink = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
    // Start from a director with no scene, as the program does.
    engine::Director::destroyInstance();
    clock_.director()->setFrameSize(640, 960);
    // The director holds on to this renderer, so the hooks are removed again below while the
    // context still exists.
    clock_.director()->addHooks(&gl.renderer());

    AppDelegate* app = mendoraNativeStart();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_TRUE(traced("design 640.0000 960.0000 1.0000 1.0000"));
    ASSERT_NE(clock_.director()->getRunningScene(), nullptr);
    EXPECT_STREQ(clock_.director()->getRunningScene()->className(), "LogoScene");
    EXPECT_NE(UIManager::getInstance()->findForm(WND_LOGO), nullptr);

    clock_.step(1);  // the first frame draws the loading screen and loads the first sheet
    std::string shot = gl.saveFrame("mendora-loading");
    // Sampling each 16th pixel gives 40 x 60 = 2400 points. One counts as lit when red plus green
    // exceeds 40, and more than 100 lit points are wanted.
    int lit = 0;
    for (int y = 0; y < 960; y += 16)
        for (int x = 0; x < 640; x += 16) lit += gl.pixel(x, y).r + gl.pixel(x, y).g > 40;
    EXPECT_GT(lit, 100) << "the loading screen looks empty: " << shot;

    // The limit of 200 frames turns a launch that never reaches the home scene into a failed check
    // instead of an endless loop.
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

TEST_F(AppDelegateTest, TheBackgroundStopsOnlyTheFrameLoopAndTheForegroundRestartsIt) {
    EntityMgr::getInstance()->createPlayer();
    AppDelegate* app = mendoraNativeStart();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    SoundManage::getInstance()->playMusic(SOUND_BG);
    clock_.step();
    const uint64_t framesBefore = clock_.director()->getTotalFrames();

    app->applicationDidEnterBackground();
    // The clock still advances ten steps here, so an unchanged frame count means that the loop
    // itself is stopped.
    clock_.step(10);
    EXPECT_EQ(clock_.director()->getTotalFrames(), framesBefore) << "frames ran in the background";
    EXPECT_TRUE(engine::AudioEngine::isMusicPlaying()) << "the background must not touch the music";

    app->applicationWillEnterForeground();
    clock_.step(3);
    EXPECT_EQ(clock_.director()->getTotalFrames(), framesBefore + 3);
    EXPECT_TRUE(engine::AudioEngine::isMusicPlaying());
    // One start and no stop in the trace show that the music ran on, and was not stopped and
    // started again on return.
    EXPECT_EQ(tracedWithPrefix("music-play"), 1);
    EXPECT_EQ(tracedWithPrefix("music-stop"), 0);
    mendoraNativeStop();
}

TEST_F(AppDelegateTest, TheControllerTakesEveryManagerButTheBridgeWithIt) {
    AppDelegate* first = mendoraNativeStart();
    ASSERT_TRUE(first->applicationDidFinishLaunching());
    // These calls create the managers, so that the null checks after the second start have
    // something to prove.
    EntityMgr::getInstance()->createPlayer();
    ConfigDataCenter::getInstance();
    SaveManage::getInstance();
    UIManager::getInstance();
    UIFactory::getInstance();
    JsonReader::getInstance();
    LumJni* bridge = LumJni::getInstance();
    ASSERT_NE(SoundManage::peekInstance(), nullptr) << "the first start makes the sound manager";

    // A second start replaces the application object; the old one takes the
    // controller, and the controller its managers, with it.
    AppDelegate* second = mendoraNativeStart();
    EXPECT_NE(second, nullptr);
    // peekInstance is used because getInstance would create the manager anew and hide that it had
    // been destroyed.
    EXPECT_EQ(Mendora::peekInstance(), nullptr);
    EXPECT_EQ(EntityMgr::peekInstance(), nullptr);
    EXPECT_EQ(ConfigDataCenter::peekInstance(), nullptr);
    EXPECT_EQ(SoundManage::peekInstance(), nullptr);
    EXPECT_EQ(SaveManage::peekInstance(), nullptr);
    EXPECT_EQ(UIManager::peekInstance(), nullptr);
    EXPECT_EQ(UIFactory::peekInstance(), nullptr);
    EXPECT_EQ(JsonReader::peekInstance(), nullptr);
    EXPECT_EQ(LumJni::peekInstance(), bridge) << "the bridge lives until the process ends";
    mendoraNativeStop();
}
