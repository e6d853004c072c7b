// A fixture for the game scene's screens on the built content pack: the
// sheets the start-up and loading screens load, a player, and the test's
// scene standing in for the game scene.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/ConfigDataCenter.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "Classes/GameScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

/// A form its creator makes itself, not through the factory (the case card,
/// the perfect screen): initialised and autoreleased, or null.
template <class F>
F* madeForm() {
    auto* form = new F();
    if (!form->init()) {
        form->release();
        return nullptr;
    }
    form->autorelease();
    return form;
}

class GameScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const rapidjson::Document* sheets = ConfigDataCenter::getInstance()->gather();
        ASSERT_TRUE(sheets && sheets->IsArray());
        for (const auto& entry : sheets->GetArray())
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry["File"].GetString());
        // The backgrounds come with the start-up screen, before the list.
        engine::SpriteFrameCache::getInstance()->useSheetsFor(nullptr, GameScene::sheets(-1));
        ASSERT_NE(EntityMgr::getInstance()->createPlayer(), nullptr);
        Mendora::getInstance()->currentSceneId = SCENE_GAME;
        Mendora::getInstance()->currentScene = clock_.scene();
    }

    /// Puts `content` in front of the shipped `file`: later loads read it instead.
    void overrideFile(const std::string& file, const std::string& content) {
        std::filesystem::path folder = dataDir_ / "changed";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / file) << content;
        engine::FileUtils::getInstance()->addSearchPath(folder.string(), true);
    }

    static Form* openForm(WINDOW_ID id) { return UIManager::getInstance()->findForm(id); }

    /// Adds a form the factory made to the scene and lets one frame run.
    template <class F>
    F* show(F* form) {
        EXPECT_NE(form, nullptr);
        if (form) clock_.scene()->addChild(form);
        clock_.step();
        return form;
    }
    static engine::ui::Widget* widget(engine::Node* root, const std::string& name) {
        engine::ui::Widget* found = engine::ui::Helper::seekWidgetByName(root, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};
