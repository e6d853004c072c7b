// The loading picture against the recording host: with a native ad loaded it
// makes room, asks for the ad 0.2 s in and still hands over once at 4 s.
// Each case runs in a child process, as the JVM cannot be unloaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Classes/ConfigDataCenter.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GameScene.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "RecordingHost.h"
#include "engine/core/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "support/GLTestContext.h"
#include "support/HeadlessDirector.h"

using jnitest::inChildProcess;
using jnitest::RecordingHost;
using Strings = std::vector<std::string>;

namespace {

// Compares whole entries, so a call recorded with arguments is not counted under its bare method
// name.
int count(const Strings& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The game scene's first moments on the built content, the host answering
// `nativeAd` when asked for a loaded native ad; `shot` names the picture
// saved beside the content pack once the loading picture shows.
void runLoading(bool nativeAd, const std::string& shot) {
    namespace fs = std::filesystem;
    // The process id keeps the folders of the two cases apart, as each runs in a child process of
    // its own.
    fs::path data = fs::temp_directory_path() / ("mendora-native-ad-" + std::to_string(::getpid()));
    fs::create_directories(data);
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(MENDORA_BUILT_ASSETS);
    files->addSearchPath("UI");
    files->addSearchPath("Config");
    files->setWritablePath(data.string());
    if (!files->isFileExist("UI_NativeAd.json")) GTEST_SKIP() << "the content pack is not built";
    engine::UserDefault::resetForPath(data.string());
    engine::AudioEngine::useSilentDevice();
    ASSERT_TRUE(LumJni::loadHost(MENDORA_TEST_HOST_RECORDING, data.string()));
    // Has to be set before the form is created: the picture's position is checked right after
    // that, before a single frame has run.
    RecordingHost::setAnswer("isNativeLoaded", nativeAd);

    engine::test::HeadlessDirector clock;
    engine::testing::GLTestContext gl(640, 960);
    ASSERT_TRUE(gl.ok());
    computeDesignSize(640, 960);
    // The list names the sprite sheets, one "File" for each entry; they are loaded before the form
    // that draws from them is built.
    const rapidjson::Document* sheets = ConfigDataCenter::getInstance()->gather();
    ASSERT_TRUE(sheets && sheets->IsArray());
    for (const auto& entry : sheets->GetArray())
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry["File"].GetString());
    // The backgrounds come with the start-up screen, before the list.
    engine::SpriteFrameCache::getInstance()->useSheetsFor(nullptr, GameScene::sheets(-1));
    // The monster list hangs on the player, so the player must exist before the list can be set
    // up.
    ASSERT_NE(EntityMgr::getInstance()->createPlayer(), nullptr);
    EntityMgr::getInstance()->getPlayer()->getMonsterList()->initMonsterList();
    Mendora::getInstance()->currentSceneId = SCENE_GAME;
    Mendora::getInstance()->currentScene = clock.scene();

    NativeAdForm* form = UIFactory::getInstance()->showNativeAdForm();
    ASSERT_NE(form, nullptr);
    clock.scene()->addChild(form, 100);
    engine::ui::Widget* picture = engine::ui::Helper::seekWidgetByName(form->getRootLayout(), "Image_1");
    ASSERT_NE(picture, nullptr);
    // A loaded ad moves the picture down by 210, from 560 to 350; without one it stays at 560.
    EXPECT_FLOAT_EQ(picture->getPositionY(), nativeAd ? 560 - 210 : 560);
    Strings calls = RecordingHost::takeCalls();
    // The banner goes as soon as the form is built, with or without a native ad. Taking the calls
    // here also empties the record for the timing checks that follow.
    EXPECT_EQ(count(calls, "hideBannerAD"), 1);

    // 0.15 s in, just short of the 0.2 s mark; the next step reaches 0.25 s. The pair pins the
    // request between those two times.
    clock.stepSeconds(0.15);
    EXPECT_EQ(count(RecordingHost::takeCalls(), "showNativeAdForLoading"), 0);
    clock.stepSeconds(0.1);
    EXPECT_EQ(count(RecordingHost::takeCalls(), "showNativeAdForLoading"), nativeAd ? 1 : 0);

    clock.stepSeconds(1.0);
    // The scene is drawn by hand into the test context and flushed, so that the frame holds the
    // finished picture before it is saved.
    gl.beginFrame(engine::Color4F(0, 0, 0, 1));
    clock.scene()->visit(gl.renderer(), gl.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
    gl.renderer().flush();
    fs::path dir = fs::path(MENDORA_BUILT_ASSETS).parent_path() / "screenshots";
    fs::create_directories(dir);
    EXPECT_TRUE(gl.frame().saveToPNG((dir / (shot + ".png")).string(), true));

    // The steps add up: 0.15 + 0.1 + 1.0 + 2.6 = 3.85 s, still before the hand-over. The 0.2 s
    // after it lead to 4.05 s, just past it.
    clock.stepSeconds(2.6);  // 3.85 s
    EXPECT_NE(UIManager::getInstance()->findForm(WND_NATIVEAD), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_GAME), nullptr);
    clock.stepSeconds(0.2);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_NATIVEAD), nullptr);
    EXPECT_NE(UIManager::getInstance()->findForm(WND_GAME), nullptr);
    EXPECT_NE(UIManager::getInstance()->findForm(WND_CASE), nullptr);
    // Holds the calls made since 0.25 s, the last time the record was taken, so a repeated request
    // for the ad would show up here.
    calls = RecordingHost::takeCalls();
    EXPECT_EQ(count(calls, "hideNativeAd"), 2) << "at the hand-over and as the form goes";
    EXPECT_EQ(count(calls, "showNativeAdForLoading"), 0) << "the ad was asked for once only";
    // Runs on to about 9 s, long enough for a second hand-over 4 s after the first to show.
    clock.stepSeconds(5);
    EXPECT_NE(UIManager::getInstance()->findForm(WND_GAME), nullptr) << "one hand-over: the treatment stays";

    // The scene is torn down before the singletons its forms worked with, and the data folder is
    // removed last, once they are gone.
    clock.director()->purge();
    PlayerControl::destroyInstance();
    Mendora::destroyInstance();
    fs::remove_all(data);
}

}  // namespace

TEST(NativeAdFormHost, LoadedAdLowersThePictureAndIsAskedForAfterAFifthOfASecond) {
    inChildProcess([] { runLoading(true, "loading-native-ad"); });
}

TEST(NativeAdFormHost, WithoutAnAdThePictureStaysAndNoAdIsAskedFor) {
    inChildProcess([] { runLoading(false, "loading"); });
}
