// The game scene's stages on the built content pack: each loads what its
// screens show before they are made, and releases what the stage before it
// loaded once it has taken over, unless something still shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "Classes/GameScene.h"
#include "Classes/Mendora.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace {

using Stage = GameScene::Stage;

engine::SpriteFrameCache* cache() { return engine::SpriteFrameCache::getInstance(); }

bool loaded(const std::string& sheet) { return cache()->isSpriteFramesWithFileLoaded(sheet); }

// The treatment's own sheets, none of which the decoration stage lists.
const std::vector<std::string> kTreatmentOnly = {"Picture/items.plist", "Picture/cases.plist",
                                                 "Picture/zoom.plist", "Picture/views.plist",
                                                 "Picture/monsters.plist"};

}  // namespace

// A player must exist before a stage is entered, because the sheet lists asked for here depend on
// the current role. Each test starts from a fresh player and its own baseline of the reload
// counter.
class GameSceneStageTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp only returns from that function, so it is
        // checked again before the player is created.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(EntityMgr::getInstance()->createPlayer(), nullptr);
        reloadsBefore_ = engine::SpriteFrameCache::reloadCount();
    }
    void TearDown() override {
        // The director is purged while the managers still exist, and the base fixture comes last
        // because clock_ is inherited from it. Destroying the singletons keeps one test's player
        // and forms out of the next.
        clock_.director()->purge();
        EntityMgr::destroyInstance();
        SoundManage::destroyInstance();
        UIFactory::destroyInstance();
        UIManager::destroyInstance();
        ScreenTest::TearDown();
    }
    // ASSERT_* needs a void function, so a failed creation is recorded with EXPECT_NE and returned
    // as null, which callers must check. Otherwise two frames have run with the scene handed over.
    GameScene* startGame() {
        GameScene* game = GameScene::create();
        EXPECT_NE(game, nullptr);
        if (!game) return nullptr;
        clock_.director()->replaceScene(game);
        clock_.step(2);
        return game;
    }
    // Looks for two signs of a sheet being fetched again after its release: the reload counter has
    // moved since SetUp, or a "log sprite sheet" line was traced. Call it last, so it covers the
    // whole test.
    void expectNoSheetAskedForAfterItsRelease() const {
        EXPECT_EQ(engine::SpriteFrameCache::reloadCount(), reloadsBefore_);
        EXPECT_EQ(tracedWithPrefix("log sprite sheet"), 0);
    }

    static int role() { return EntityMgr::getInstance()->getPlayer()->getCurrRole()->ID; }

    int reloadsBefore_ = 0;
};

TEST_F(GameSceneStageTest, EachStageLoadsItsSheetsBeforeItsScreensAndReleasesTheOthersAfterItsFirstFrame) {
    ASSERT_NE(startGame(), nullptr);
    EXPECT_TRUE(loaded("Picture/views.plist")) << "the loading picture";
    EXPECT_FALSE(loaded("Picture/items.plist")) << "the tools wait for the treatment";

    // No frame is stepped before the checks below, so loading has to finish inside enterStage
    // itself.
    GameScene::enterStage(Stage::Treatment);
    for (const std::string& sheet : GameScene::sheets(Stage::Treatment, role()))
        EXPECT_TRUE(loaded(sheet)) << sheet << " at once, before the treatment's screens are made";
    // The loading picture hands over to the treatment.
    Form* loading = UIManager::getInstance()->findForm(WND_NATIVEAD);
    ASSERT_NE(loading, nullptr);
    // Left in place, the loading picture would go on showing views.plist and keep that sheet
    // loaded past the decoration stage's first frame.
    loading->removeFromParent(true);
    clock_.step();

    GameScene::enterStage(Stage::Decoration);
    for (const std::string& sheet : kTreatmentOnly)
        EXPECT_TRUE(loaded(sheet)) << sheet << ": the treatment still shows until the next frame";
    clock_.step();
    for (const std::string& sheet : kTreatmentOnly) EXPECT_FALSE(loaded(sheet)) << sheet;
    // Sheets that both stages list must survive the release, not just those new to the decoration.
    for (const std::string& sheet : GameScene::sheets(Stage::Decoration, role()))
        EXPECT_TRUE(loaded(sheet)) << sheet;
    // Textures are looked up by full path, so the sheet's relative image name is resolved first.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(
                  engine::FileUtils::getInstance()->fullPathForFilename("Picture/items.png")),
              nullptr)
        << "the texture goes with its sheet";

    // Played again from the well-done screen: the treatment's sheets come back
    // as its loading picture and its form are made.
    GameScene::enterStage(Stage::Loading);
    EXPECT_TRUE(loaded("Picture/views.plist"));
    GameScene::enterStage(Stage::Treatment);
    for (const std::string& sheet : kTreatmentOnly) EXPECT_TRUE(loaded(sheet)) << sheet;
    // A frame runs after the quick change through Loading to Treatment, so a release left over
    // from the earlier stages would show up here.
    clock_.step();
    for (const std::string& sheet : kTreatmentOnly) EXPECT_TRUE(loaded(sheet)) << sheet;
    expectNoSheetAskedForAfterItsRelease();
}

TEST_F(GameSceneStageTest, TheDecorationStageKeepsATreatmentSheetSomethingStillShows) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    GameScene::enterStage(Stage::Treatment);
    // A monster left on the hand goes along to the decoration stage.
    engine::Sprite* monster = engine::Sprite::createWithSpriteFrameName("monster_scrape_1.png");
    ASSERT_NE(monster, nullptr);
    // As a child of the game scene the sprite stays alive and shown across the stage change, which
    // is what holds its sheet.
    game->addChild(monster);
    clock_.step();
    GameScene::enterStage(Stage::Decoration);
    clock_.step();
    EXPECT_TRUE(loaded("Picture/monsters.plist"));
    // This sheet has no such user, so its absence proves that the release did run and that
    // monsters.plist was kept on purpose.
    EXPECT_FALSE(loaded("Picture/items.plist"));
    // No sprite here shows this second frame. Finding it, with no reload counted below, means the
    // sheet is kept whole rather than frame by frame.
    EXPECT_NE(cache()->getSpriteFrameByName("monster_scrape_2.png"), nullptr)
        << "the rest of a shown sheet stays at hand";
    expectNoSheetAskedForAfterItsRelease();
}

TEST_F(GameSceneStageTest, OutsideAGameSceneAStageChangesNothing) {
    // A form shown on the test's own scene, as the screen tests do.
    cache()->useSheetsFor(nullptr, GameScene::sheets(-1));
    // Had the stage taken effect, sheets the decoration does not list would be gone after one
    // frame, as in the first test; two are stepped here.
    GameScene::enterStage(Stage::Decoration);
    clock_.step(2);
    for (const std::string& sheet : GameScene::sheets(-1)) EXPECT_TRUE(loaded(sheet)) << sheet;
}

TEST_F(GameSceneStageTest, TheNextSceneReleasesTheFinishedGamesPatient) {
    ASSERT_NE(startGame(), nullptr);
    GameScene::enterStage(Stage::Treatment);
    // This pointer is good only until the scene is replaced, so afterwards peekInstance is asked
    // instead.
    PlayerControl* patient = PlayerControl::getInstance();
    ASSERT_NE(patient, nullptr);
    auto* next = engine::Scene::create();
    // The next scene names its sheets before it takes over, so the patient's pictures are not
    // among those still wanted.
    cache()->useSheetsFor(next, {"Picture/room.plist"});
    clock_.director()->replaceScene(next);
    clock_.step(2);
    EXPECT_EQ(PlayerControl::peekInstance(), nullptr);
    // The player belongs to EntityMgr and outlives the scene, so the role can still be read; an ID
    // of 3 would give Picture/Role3.plist.
    EXPECT_FALSE(loaded("Picture/Role" + std::to_string(role()) + ".plist"))
        << "the patient's own pictures go with it";
    EXPECT_FALSE(loaded("Picture/face.plist"));
}
