/*
 * Checks that a game scene starts from clean player and monster state, frees its monsters when it
 * is left, restarts the music and opens behind a loading form. The fixture joins the small test
 * configuration with the real sounds and collects music events from the trace. The play helper
 * dirties the state that a new game has to reset, and the show helper swaps scenes and runs one
 * frame so that the effects can be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Form.h"
#include "Classes/GameScene.h"
#include "Classes/GameTestEnv.h"
#include "Classes/SaveManage.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/base/Trace.h"
#include "engine/core/Scene.h"
#include "engine/platform/AudioEngine.h"
#include "support/HeadlessDirector.h"

class GameSceneTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // The configuration is the fixture's; only the sounds come from the built content pack.
        std::filesystem::path sounds = dataDir_ / "sounds";
        std::filesystem::create_directories(sounds);
        // Only the Sound folder is linked, so the added search path cannot bring in the pack's own
        // configuration.
        std::filesystem::create_directory_symlink(std::filesystem::path(MENDORA_BUILT_ASSETS) / "Sound",
                                                  sounds / "Sound");
        engine::FileUtils::getInstance()->addSearchPath(sounds.string());
        if (!engine::FileUtils::getInstance()->isFileExist("Sound/android/bg.ogg"))
            GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
        engine::AudioEngine::useSilentDevice();
        engine::Trace::setSink([this](const std::string& line) {
            // Cuts the first word off the trace line, so "7 music-stop" becomes "music-stop".
            // Without a space find gives npos, npos + 1 wraps to 0 and the line stays whole.
            std::string event = line.substr(line.find(' ') + 1);
            if (event.rfind("music-", 0) == 0) music_.push_back(event);
        });
        player_ = EntityMgr::getInstance()->createPlayer();
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it goes first and nothing traced during the
        // teardown reaches it.
        engine::Trace::setSink(nullptr);
        // Leaving a game scene works on the player's monsters, so the scenes are let go before the
        // player and the managers.
        clock_.director()->purge();
        EntityMgr::destroyInstance();
        SoundManage::destroyInstance();
        SaveManage::destroyInstance();
        UIFactory::destroyInstance();
        UIManager::destroyInstance();
        engine::AudioEngine::end();
        GameDataTest::TearDown();
    }
    // What a played game leaves behind: a tool used, the germs cleaned, a monster treated.
    void play() {
        player_->setItemUse(ITEM_SPRAY, ITEM_USE_DONE);
        player_->setCleanXiJun(true);
        // One monster of this type is taken away, so finding two in the next game shows that the
        // list was built again.
        player_->getMonsterList()->removeMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4), 1);
        player_->getMonsterList()->setusedItemHuaSa(true);
        player_->getMonsterList()->sethasNewMonsterShui(true);
    }
    void show(engine::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        // The step lets the director carry out the swap; the tests look at the result straight
        // after this call.
        clock_.director()->replaceScene(scene);
        clock_.step();
    }

    engine::test::HeadlessDirector clock_;
    Player* player_ = nullptr;
    std::vector<std::string> music_;
};

TEST_F(GameSceneTest, EveryGameStartsAfreshAndLeavingItFreesItsMonsters) {
    MonsterList* monsters = player_->getMonsterList();
    // Used state exists before the first round too, so both rounds have something to reset.
    play();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Leaves only this round's events, which have to be one stop followed by the looping
        // background music.
        music_.clear();
        show(GameScene::create());
        EXPECT_EQ(player_->getItemUse(ITEM_SPRAY), ITEM_USE_NONE);
        EXPECT_FALSE(player_->getCleanXiJun());
        EXPECT_EQ(player_->useTarget, 3);  // "ItemNum" of role 0 in the fixture
        auto* scrapes = monsters->getMonsters(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4));
        ASSERT_NE(scrapes, nullptr);
        EXPECT_EQ(scrapes->size(), 2u) << "every monster of the role again";
        EXPECT_EQ(monsters->getVecMonsters().size(), 1u);
        EXPECT_FALSE(monsters->getusedItemHuaSa()) << "the last game's shower stays in the last game";
        EXPECT_FALSE(monsters->gethasNewMonsterShui());
        ASSERT_EQ(music_.size(), 2u);
        EXPECT_EQ(music_[0].rfind("music-stop", 0), 0u) << music_[0];
        EXPECT_NE(music_[1].find("bg.ogg loop=1"), std::string::npos) << music_[1];

        play();
        show(engine::Scene::create());  // on to the role selection
        // Leaving drops the whole entry for the scene, so the lookup gives null and not an empty
        // group.
        EXPECT_EQ(monsters->getMonsterType(MONSTER_SCENE_MAIN), nullptr);
    }
}

TEST_F(GameSceneTest, EveryGameOpensBehindTheLoadingPicture) {
    show(GameScene::create());
    Form* loading = UIManager::getInstance()->findForm(WND_NATIVEAD);
    ASSERT_NE(loading, nullptr);
    // The form hangs on the scene itself, where its z-order counts against the scene's other
    // children.
    EXPECT_EQ(loading->getParent(), clock_.director()->getRunningScene());
    EXPECT_EQ(loading->getLocalZOrder(), 100) << "above everything the treatment adds under it";
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_GAME), nullptr) << "the treatment comes 4 s later";
}
