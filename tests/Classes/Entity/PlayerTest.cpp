/*
 * Drives one Player through tool use, monster removal, shake detection, picture tables and stored
 * unlocks, and checks what the forms, the tables and the settings store show afterwards.
 * PlayerTest gets its player from EntityMgr on fixture data, so a test changes shared singletons,
 * and TearDown destroys the entity and UI managers before the next one. Completion is observed
 * from outside: a test constructs a form with a window id, acts on the player or its monster list,
 * and reads the form's counter. The last test uses real content instead, to compare the monster
 * lists of two roles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Classes/ContentTestEnv.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Form.h"
#include "Classes/GameTestEnv.h"
#include "Classes/SaveManage.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Acceleration.h"
#include "support/HeadlessDirector.h"

using engine::RefPtr;

namespace {
// Stands in for a real form under the given window id. Overriding playCompleteAction turns each
// completion into a count, so a test can tell which form was told and how often.
class CompletionForm : public Form {
public:
    explicit CompletionForm(WINDOW_ID id) : Form(id) {}
    void playCompleteAction() override { ++completions; }
    int completions = 0;
};

// How many monsters each view holds: enough to tell two roles' files apart.
std::vector<size_t> viewSizes(MonsterList& list) {
    // Holds one count per view, in enum order, so two results can be compared element by element.
    // Only numbers are compared, not the monsters themselves.
    std::vector<size_t> sizes;
    for (int scene = 0; scene < MONSTER_SCENE_COUNT; ++scene) {
        size_t count = 0;
        // A view without a type map counts as 0, the same as a view whose map is empty.
        if (MonsterList::TypeMap* types = list.getMonsterType(static_cast<EGameMonsterScene>(scene)))
            for (const auto& entry : *types) count += entry.second.size();
        sizes.push_back(count);
    }
    return sizes;
}

// A sample with only y and its time set; the other fields keep their defaults.
engine::Acceleration sampleY(double y, double t) {
    engine::Acceleration a;
    a.y = y;
    a.timestamp = t;
    return a;
}
}  // namespace

class PlayerTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        player_ = EntityMgr::getInstance()->createPlayer();
    }
    // Managers go before the base fixture takes down the data set up beneath them, the reverse of
    // SetUp.
    void TearDown() override {
        EntityMgr::destroyInstance();
        UIManager::destroyInstance();
        GameDataTest::TearDown();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it exists for
    // the player's whole life.
    engine::test::HeadlessDirector clock_;
    // Borrowed from EntityMgr: tests must not release it, nor use it once they have destroyed the
    // manager.
    Player* player_ = nullptr;
};

// A second createPlayer returns the same object, so callers may ask again without losing state. An
// unknown animation id gives an empty name and a null armature.
TEST_F(PlayerTest, CreatedOnceWithListsAndDefaults) {
    EXPECT_EQ(EntityMgr::getInstance()->createPlayer(), player_);
    ASSERT_NE(player_->getCurrRole(), nullptr);
    EXPECT_NE(player_->getItemList()->getItemByID(4), nullptr);
    EXPECT_NE(player_->getAniList()->getAniByID(2), nullptr);
    EXPECT_TRUE(player_->popAdPending);
    EXPECT_TRUE(player_->backKeyEnabled);
    EXPECT_FALSE(player_->popAdMissed);
    EXPECT_EQ(player_->getAnimationName(2), "Ani_smile");
    EXPECT_EQ(player_->getAnimationName(77), "");
    EXPECT_EQ(player_->getAnimationArmature(77), nullptr);
}

// Completion needs the target number of tools done and a last tool that may complete. With a
// target of 3, spray and shower make two and nothing happens; the magnifier makes three, so
// getAllItemUse is true, yet no form is told until spray is reported done again.
TEST_F(PlayerTest, UsingTheNeededToolsCompletesOnTheZoomFormFirstAndNotThroughTheMagnifier) {
    player_->initUseArr(ITEM_USE_NONE);
    ASSERT_EQ(player_->useTarget, 3);  // "ItemNum" of role 0 in the fixture
    RefPtr<CompletionForm> game = RefPtr<CompletionForm>::adopt(new CompletionForm(WND_GAME));

    player_->setItemUse(ITEM_SPRAY, ITEM_USE_DONE);
    player_->setItemUse(ITEM_SHOWER, ITEM_USE_DONE);
    EXPECT_EQ(game->completions, 0);
    player_->setItemUse(ITEM_MAGNIFIER, ITEM_USE_DONE);  // third, but the magnifier never completes
    EXPECT_TRUE(player_->getAllItemUse());
    EXPECT_EQ(game->completions, 0);
    player_->setItemUse(ITEM_SPRAY, ITEM_USE_DONE);  // any later done completes
    EXPECT_EQ(game->completions, 1);

    // With both forms alive only the zoom form is told; the treatment form stays at its earlier
    // count of 1.
    RefPtr<CompletionForm> zoom = RefPtr<CompletionForm>::adopt(new CompletionForm(WND_ZOOM));
    player_->setItemUse(ITEM_WIPE, ITEM_USE_DONE);
    EXPECT_EQ(zoom->completions, 1);
    EXPECT_EQ(game->completions, 1);

    // Reads at 30 and -1 must give ITEM_USE_NONE. Calling initUseArr without an argument then
    // clears the recorded uses but arrives at the same target of 3.
    player_->setItemUse(23, ITEM_USE_DONE);
    EXPECT_EQ(player_->getItemUse(30), ITEM_USE_NONE);
    EXPECT_EQ(player_->getItemUse(-1), ITEM_USE_NONE);
    player_->initUseArr();
    EXPECT_EQ(player_->getItemUse(ITEM_SPRAY), ITEM_USE_NONE);
    EXPECT_EQ(player_->useTarget, 3);
}

// A view is reported once, when its last monster goes. The zoom view holds a single monster here,
// so one removal is enough to clear it.
TEST_F(PlayerTest, AClearedViewIsReportedToTheZoomFormBeforeTheTreatmentForm) {
    RefPtr<CompletionForm> game = RefPtr<CompletionForm>::adopt(new CompletionForm(WND_GAME));
    MonsterList* monsters = player_->getMonsterList();
    monsters->initMonsterList(ConfigDataCenter::getInstance()->monster(0));
    {
        // The inner scope limits the zoom form's life: once it is released, the main view's
        // completion reaches the treatment form.
        RefPtr<CompletionForm> zoom = RefPtr<CompletionForm>::adopt(new CompletionForm(WND_ZOOM));
        monsters->removeMonster(MONSTER_SCENE_ZOOM, MONSTER_ANIMATED, 1);
        EXPECT_EQ(zoom->completions, 1);
        EXPECT_EQ(game->completions, 0);
    }
    // The main view holds monsters 1 and 2 of type 4 and one water drop, so the first two removals
    // leave the count at 0 and the third raises it to 1.
    monsters->removeMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4), 1);
    EXPECT_EQ(game->completions, 0);
    monsters->removeMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4), 2);
    EXPECT_EQ(game->completions, 0);  // the water drop is still there
    monsters->removeMonster(MONSTER_SCENE_MAIN, MONSTER_WATER, 1);
    EXPECT_EQ(game->completions, 1);
}

TEST_F(PlayerTest, AShakeIsMoreThanPointNineGOnYFromTheFirstSample) {
    // The steps run in order and share one reference. 1.05 is a shake against the first sample,
    // 0.1 (0.95), though it is only 0.55 from the sample before it. The restart at 0.0 makes the
    // limit case exactly 0.9, free of rounding, and -0.95 shows that the direction does not
    // matter.
    struct Step {
        double y;
        bool shake;
        bool stopAfter;
    } steps[] = {
        {0.1, false, false},                       // becomes the reference
        {0.5, false, false},  {1.05, true, true},  // 0.95 > 0.9
        {0.0, false, false},                       // new reference after stopAcc
        {0.9, false, false},                       // exactly 0.9 is no shake
        {-0.95, true, false},
    };
    double t = 0;
    for (const auto& s : steps) {
        auto sample = sampleY(s.y, t += 0.1);
        // useAcc sees the sample before isShake judges it, so a first sample is measured against
        // itself and gives no shake.
        player_->useAcc(&sample);
        EXPECT_EQ(player_->isShake(&sample), s.shake) << s.y;
        if (s.stopAfter) player_->stopAcc();
    }
    player_->stopAcc();
    // This sample never went through useAcc after stopAcc, so there is no reference, and even a y
    // of 5 is no shake.
    auto lone = sampleY(5, 1);
    EXPECT_FALSE(player_->isShake(&lone));
}

TEST_F(PlayerTest, VideoLocksAndPictureTables) {
    using Get = std::function<bool(int)>;
    using Set = std::function<void(int, bool)>;
    Player* p = player_;
    // Wraps each getter and setter pair so that the same checks run on all five tables.
    struct Group {
        Get get;
        Set set;
    } groups[] = {
        {[p](int i) { return p->getIsVideoAdorn(i); }, [p](int i, bool v) { p->setIsVideoAdorn(i, v); }},
        {[p](int i) { return p->getIsVideoBand(i); }, [p](int i, bool v) { p->setIsVideoBand(i, v); }},
        {[p](int i) { return p->getIsVideoBrush(i); }, [p](int i, bool v) { p->setIsVideoBrush(i, v); }},
        {[p](int i) { return p->getIsVideoPicture(i); }, [p](int i, bool v) { p->setIsVideoPicture(i, v); }},
        {[p](int i) { return p->getIsVideoShabu(i); }, [p](int i, bool v) { p->setIsVideoShabu(i, v); }},
    };
    for (const auto& g : groups) {
        // Entries 0 to 2 start free and 3 to 8 locked; indexes outside 0 to 8 read as false. Entry
        // 4 is cleared in one group and still reads true in the next, so the groups share no
        // table.
        for (int i = 0; i < 9; ++i) EXPECT_EQ(g.get(i), i >= 3) << i;
        EXPECT_FALSE(g.get(9));
        EXPECT_FALSE(g.get(-1));
        g.set(4, false);
        g.set(12, false);
        EXPECT_FALSE(g.get(4));
    }
    player_->adornIndex = 4;
    EXPECT_EQ(player_->getAdornPos(), engine::Vec2(-40, -60));  // the butterfly, on the palm
    EXPECT_EQ(player_->getAdornImg(), "zhuangshiwu_05.png");
    // File numbers are the index plus one, so 4 gives 05. An index of 11 is outside the table: the
    // getter falls back to the first picture and also writes 0 back to adornIndex.
    player_->adornIndex = 11;
    EXPECT_EQ(player_->getAdornImg(), "zhuangshiwu_01.png");
    EXPECT_EQ(player_->adornIndex, 0);
    player_->bandAidIndex = 8;
    EXPECT_EQ(player_->getBandAidImg(), "chuangketie_09.png");
    player_->shaBuIndex = 2;
    EXPECT_EQ(player_->getShaBuImg(), "shabubao_xiao_03.png");
}

// Finishing role 2 opens role 3, both in the live list and in the settings store. Role 1 must
// still be locked in the second run, so the stored unlock opens no more than its own role.
TEST_F(PlayerTest, UnlockingTheNextRoleIsStoredAndReadAtTheNextStart) {
    player_->currentRole = 2;
    player_->openLockNextRole();
    EXPECT_FALSE(player_->getRoleList()->getRoleByID(3)->Lock);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("negroIsOpen", false));

    player_->currentRole = 5;
    player_->openLockNextRole();  // the last role unlocks nothing

    // A new run: fresh store handle, fresh configuration cache, fresh player.
    EntityMgr::destroyInstance();
    // The cached configuration and reader are dropped too, so the unlocked state cannot come from
    // records left in memory. The store is reopened on the same directory, the only link between
    // the two runs.
    ConfigDataCenter::destroyInstance();
    JsonReader::destroyInstance();
    engine::UserDefault::resetForPath(dataDir_.string());
    Player* next = EntityMgr::getInstance()->createPlayer();
    EXPECT_FALSE(next->getRoleList()->getRoleByID(3)->Lock);
    EXPECT_TRUE(next->getRoleList()->getRoleByID(1)->Lock);
}

TEST_F(PlayerTest, SaveManageDefaultsAndStoresBySaveId) {
    EXPECT_TRUE(SaveManage::getInstance()->getBoolSave(SAVE_SOUND_ON, true));
    SaveManage::getInstance()->setBoolSave(SAVE_SOUND_ON, false);
    // After reopening the store, the read passes true as its default, so a false result can only
    // be the stored value.
    engine::UserDefault::resetForPath(dataDir_.string());
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(SAVE_SOUND_ON, true));
    EXPECT_STREQ(SaveMapping::getSaveKey(SAVE_SOUND_ON), "IS_SOUND_ON");
    SaveManage::destroyInstance();
}

// On the real content pack, where every role has a monster file of its own.
class PlayerContentTest : public ContentTest {};

// Filling the player's list without an argument must use currentRole. The expected counts come
// from a separate list filled directly with that role's document.
TEST_F(PlayerContentTest, TheMonsterListIsBuiltForItsPlayersCurrentRole) {
    Player* player = EntityMgr::getInstance()->createPlayer();
    ASSERT_NE(player, nullptr);
    std::vector<std::vector<size_t>> seen;
    for (int role : {0, 3}) {
        SCOPED_TRACE(role);
        player->currentRole = role;
        // The role is set first, then the old list is released, and only then is a list filled, so
        // the counts belong to the new role.
        player->releaseMonsterList();
        player->getMonsterList()->initMonsterList();
        auto fromFile = RefPtr<MonsterList>::adopt(new MonsterList());
        fromFile->initMonsterList(ConfigDataCenter::getInstance()->monster(role));
        EXPECT_EQ(viewSizes(*player->getMonsterList()), viewSizes(*fromFile));
        seen.push_back(viewSizes(*fromFile));
    }
    // If both roles had equal counts, a list built for the wrong role would pass the comparisons
    // above.
    EXPECT_NE(seen[0], seen[1])
        << "the two roles' monster files must differ for this test to tell them apart";
}
