// A fixture for the treatment screen on the built content pack: the sheets
// the loading screen would load, a player on a chosen role with its monsters,
// and the test's scene standing in for the game scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ConfigDataCenter.h"
#include "Classes/ContentTestEnv.h"
#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/Device.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "support/GLTestContext.h"

class TreatmentTest : public ContentTest {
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
        // The backgrounds come with the start-up screen, before the list.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/background.plist");
        ASSERT_NE(EntityMgr::getInstance()->createPlayer(), nullptr);
        Mendora::getInstance()->currentSceneId = SCENE_GAME;
        Mendora::getInstance()->currentScene = clock_.scene();
    }
    void TearDown() override {
        PlayerControl::destroyInstance();
        ContentTest::TearDown();
        engine::Device::setAccelerometerEnabled(false);
        engine::armature::ArmatureDataManager::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
    }

    static Player* player() { return EntityMgr::getInstance()->getPlayer(); }
    static Role* role() { return player()->getCurrRole(); }
    /// A new game of `roleId` as the game scene starts one: monsters and tool use afresh.
    static void startGame(int roleId) {
        player()->currentRole = roleId;
        player()->releaseMonsterList();  // the game scene of the last game did this as it went
        player()->getMonsterList()->initMonsterList();
        player()->initUseArr(ITEM_USE_NONE);
    }
    /// The treatment screen of `roleId` on the scene, one frame run.
    GameForm* openGame(int roleId) {
        startGame(roleId);
        GameForm* form = UIFactory::getInstance()->showGameForm();
        EXPECT_NE(form, nullptr);
        if (form) clock_.scene()->addChild(form);
        clock_.step();
        trace_.clear();
        return form;
    }
    static GameForm* openGameForm() {
        return dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WND_GAME));
    }
    int effects(const char* sound) const {
        return tracedWithPrefix(std::string("effect-play Sound/android/") + sound);
    }

    engine::testing::GLTestContext gl_{640, 960};
};
