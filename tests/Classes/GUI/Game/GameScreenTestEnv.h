// A fixture for the game scene's small screens on the built content pack:
// the sheets the loading screen would load, a player, and the test's scene
// standing in for the game scene.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/ConfigDataCenter.h"
#include "Classes/ContentTestEnv.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "support/GLTestContext.h"

class GameScreenTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(gl_.ok()) << "no headless GL context";
        computeDesignSize(640, 960);
        const rapidjson::Document* sheets = ConfigDataCenter::getInstance()->gather();
        ASSERT_TRUE(sheets && sheets->IsArray());
        for (const auto& entry : sheets->GetArray())
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry["File"].GetString());
        ASSERT_NE(EntityMgr::getInstance()->createPlayer(), nullptr);
        Mendora::getInstance()->currentSceneId = SCENE_GAME;
        Mendora::getInstance()->currentScene = clock_.scene();
    }
    void TearDown() override {
        ContentTest::TearDown();
        engine::armature::ArmatureDataManager::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
    }

    static Player* player() { return EntityMgr::getInstance()->getPlayer(); }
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
    /// A finger down and up on the middle of `node`.
    static void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2(0, 0));
        auto* input = engine::EventDispatcher::getInstance();
        input->dispatchTouchBegan(1, at);
        input->dispatchTouchEnded(1, at);
    }
    int effects(const char* sound) const {
        return tracedWithPrefix(std::string("effect-play Sound/android/") + sound);
    }
    int notices(const std::string& name) const { return tracedWithPrefix("notify " + name + " "); }

    engine::testing::GLTestContext gl_{640, 960};
};
