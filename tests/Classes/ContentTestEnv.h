// A fixture on the real, built content pack: asset root, the game's search
// paths, a fresh writable folder, the silent audio device and a virtual clock.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/ConfigDataCenter.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/JsonReader.h"
#include "Classes/Mendora.h"
#include "Classes/SaveManage.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/base/Trace.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/GLTestContext.h"
#include "support/HeadlessDirector.h"

// Each test gets its own writable folder and freshly made engine singletons, and TearDown takes
// them apart again. A derived fixture that overrides SetUp must call this one first and check
// IsSkipped afterwards.
class ContentTest : public ::testing::Test {
protected:
    /// `assetRoot` defaults to the built content pack.
    void useAssets(const std::string& assetRoot) {
        namespace fs = std::filesystem;
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        dataDir_ =
            fs::temp_directory_path() / ("mendora-content-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and stored settings in
        // it would leak into this test.
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        // Destroying the old instance first drops its search paths; otherwise a second call in the
        // same test would add to them.
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(assetRoot);
        files->addSearchPath("UI");
        files->addSearchPath("Config");
        files->setWritablePath(dataDir_.string());
        engine::UserDefault::resetForPath(dataDir_.string());
        engine::AudioEngine::useSilentDevice();
        // Drops the first word of each line, so "7 music-play" is kept as "music-play". A line
        // without a space stays whole, because npos + 1 wraps to 0.
        engine::Trace::setSink(
            [this](const std::string& line) { trace_.push_back(line.substr(line.find(' ') + 1)); });
    }
    void SetUp() override {
        useAssets(MENDORA_BUILT_ASSETS);
        if (!engine::FileUtils::getInstance()->isFileExist("UI_MessageBox.json"))
            GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    }
    void TearDown() override {
        // The sink captures this fixture, so it goes first; nothing traced during the teardown
        // below reaches trace_.
        engine::Trace::setSink(nullptr);
        // The director lets go of its scenes before the controller and the engine services are
        // destroyed.
        clock_.director()->purge();
        Mendora::destroyInstance();
        engine::AudioEngine::end();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(dataDir_);
    }
    // Compares whole lines, without the first word that the sink cut off.
    bool traced(const std::string& line) const {
        for (const auto& l : trace_)
            if (l == line) return true;
        return false;
    }
    int tracedWithPrefix(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, and each match adds 1.
        for (const auto& l : trace_) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    /// Draws the running scene into `gl` (640 x 960), expects the background to
    /// cover the screen (no sampled pixel left at the clear colour) and saves
    /// the picture as screenshots/<name>.png beside the content pack.
    void expectFullScreenShot(engine::testing::GLTestContext& gl, const std::string& name) {
        gl.beginFrame(engine::Color4F(0, 0, 0, 1));
        engine::Scene* scene = clock_.director()->getRunningScene();
        // The scene is visited directly, so the picture is taken without advancing the clock or
        // any running action.
        scene->visit(gl.renderer(), gl.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
        gl.renderer().flush();
        for (int y : {20, 480, 940})
            for (int x : {20, 320, 620})
                EXPECT_FALSE(gl.pixel(x, y) == engine::Color4B(0, 0, 0, 255)) << x << "," << y;
        namespace fs = std::filesystem;
        fs::path dir = fs::path(MENDORA_BUILT_ASSETS).parent_path() / "screenshots";
        fs::create_directories(dir);
        EXPECT_TRUE(gl.frame().saveToPNG((dir / (name + ".png")).string(), true));
    }

    engine::test::HeadlessDirector clock_;
    std::filesystem::path dataDir_;
    std::vector<std::string> trace_;
};
