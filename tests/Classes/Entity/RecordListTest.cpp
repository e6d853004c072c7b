/*
 * Builds the item, animation, role and monster lists from fixture or inline JSON and checks the
 * records, the lookups and the log lines for bad input. The fixture redirects the engine log into
 * a vector for the length of a test, so a complaint can be checked next to the value the record
 * ended up with. Bad input is expected to cost as little as possible: a bad field keeps its
 * default, a bad element is skipped, and a wrong root gives an empty list. Unlocks in the settings
 * store must be written before a RoleList is constructed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Entity/AniList.h"
#include "Classes/Entity/ItemList.h"
#include "Classes/Entity/MonsterList.h"
#include "Classes/Entity/RoleList.h"
#include "Classes/GameTestEnv.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

using engine::RefPtr;

class RecordListTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // setLogSink returns the sink it replaces, kept for TearDown. Lines logged by the base
        // SetUp are not captured, since the capture starts after it.
        oldSink_ = engine::setLogSink([this](const std::string& l) { logged_.push_back(l); });
    }
    void TearDown() override {
        // The capturing sink holds `this`, so it must be removed before the fixture is destroyed;
        // a later log line would otherwise write to a dead vector.
        engine::setLogSink(oldSink_);
        GameDataTest::TearDown();
    }
    // Matches a part of a line, so expectations do not depend on any prefix or ending the log
    // adds.
    bool loggedContaining(const std::string& part) const {
        for (const auto& l : logged_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logged_;
    engine::LogSink oldSink_;
};

// ID 4 occurs twice in the fixture, and the values checked are those of the first record. An
// unknown ID gives null, not an empty item.
TEST_F(RecordListTest, ItemsReadEveryKeyAndTheFirstDuplicateWins) {
    auto list = RefPtr<ItemList>::adopt(new ItemList(ConfigDataCenter::getInstance()->item()));
    Item* spray = list->getItemByID(4);
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->MonsterTpye, 4);
    EXPECT_EQ(spray->Tips, "tips_spray.png");
    EXPECT_EQ(spray->TipsPos, engine::Vec2(10, 20));
    EXPECT_EQ(spray->Trigger, engine::Rect(0, 0, 50, 60));
    EXPECT_EQ(spray->SoundID, (std::vector<int>{15, 0}));
    EXPECT_EQ(spray->getAniID(ITEM_ANI_RELEASE), 43);
    EXPECT_EQ(spray->getSoundID(ITEM_SOUND_HIT), 0);
    EXPECT_EQ(spray->ConfigPos, engine::Vec2(30, -40));
    EXPECT_EQ(list->getItemByID(99), nullptr);

    // The magnifier shows that a record whose point and rectangle are zero is still found and
    // usable.
    Item* magnifier = list->getItemByID(17);
    ASSERT_NE(magnifier, nullptr);
    EXPECT_EQ(magnifier->TipsPos, engine::Vec2(0, 0));
    EXPECT_EQ(magnifier->Trigger, engine::Rect::ZERO);
}

TEST_F(RecordListTest, OutOfRangeAccessorsAreReportedAndGiveZero) {
    auto items = RefPtr<ItemList>::adopt(new ItemList(ConfigDataCenter::getInstance()->item()));
    auto roles = RefPtr<RoleList>::adopt(new RoleList(ConfigDataCenter::getInstance()->role()));
    // Taken after the lists are built, so the difference counts only the five calls below. Each
    // one must add exactly one assertion and still return 0, for a negative index as well as for
    // one past the end.
    int before = engine::assertCount();
    EXPECT_EQ(items->getItemByID(17)->getAniID(ITEM_ANI_HIT), 0);
    EXPECT_EQ(items->getItemByID(17)->getSoundID(static_cast<EItemSoundType>(-1)), 0);
    EXPECT_EQ(roles->getRoleByID(0)->getAniID(4), 0);  // only four entries
    EXPECT_EQ(roles->getRoleByID(0)->getItemID(5), 0);
    EXPECT_EQ(roles->getRoleByID(0)->getInsideItemID(2), 0);
    EXPECT_EQ(engine::assertCount() - before, 5);
    EXPECT_TRUE(loggedContaining("assert Classes/Entity/Item getAniID"));
    EXPECT_TRUE(loggedContaining("assert Classes/Entity/Role getInsideItemID"));
}

// The number in brackets is the position in the array, not the ID: the item with ID 5 is element
// 3. Its bad fields keep "" and 0, and the record stays in the list.
TEST_F(RecordListTest, MissingAndMistypedKeysAreLoggedWithFileRecordAndKey) {
    auto list = RefPtr<ItemList>::adopt(new ItemList(ConfigDataCenter::getInstance()->item()));
    Item* shower = list->getItemByID(5);
    ASSERT_NE(shower, nullptr);
    EXPECT_EQ(shower->Tips, "");
    EXPECT_EQ(shower->MonsterTpye, 0);
    EXPECT_TRUE(loggedContaining("Config/Item.json: [3].Tips: is missing"));
    EXPECT_TRUE(loggedContaining("Config/Item.json: [3].MonsterTpye: must be an integer"));
    EXPECT_TRUE(loggedContaining("Config/Item.json: [1].ID: ID 4 repeats"));
}

// The object has a valid "ID" key, but a root that is not an array is never read as a single
// record.
TEST_F(RecordListTest, NullOrNonArrayDocumentsGiveEmptyLists) {
    rapidjson::Document object;
    object.Parse("{\"ID\": 1}");
    auto fromNull = RefPtr<AniList>::adopt(new AniList(nullptr));
    auto fromObject = RefPtr<AniList>::adopt(new AniList(&object));
    EXPECT_EQ(fromNull->records().size(), 0u);
    EXPECT_EQ(fromObject->records().size(), 0u);
}

TEST_F(RecordListTest, ElementsThatAreNoObjectsAreSkippedAndShadowNoRecord) {
    // Read as records, the number and the text would take "ID" 0 from the real one.
    rapidjson::Document anis;
    // The real record stands at index 2, behind a number and a text, so a reader that stopped at
    // the first bad element would return an empty list.
    anis.Parse(R"([12, "Ani", {"ID": 0, "FilePath": "a.ExportJson", "FileName": "A", "AniName": "Ani_a"}])");
    auto list = RefPtr<AniList>::adopt(new AniList(&anis));
    ASSERT_EQ(list->records().size(), 1u);
    EXPECT_EQ(list->getAniByID(0)->FileName, "A");
    EXPECT_TRUE(loggedContaining("Config/Ani.json: [0]: must be an object"));
    EXPECT_TRUE(loggedContaining("Config/Ani.json: [1]: must be an object"));

    rapidjson::Document monsters;
    // The first element is itself an array. Read as a record it would land in view 0 under type 0,
    // which is why that group must be null.
    monsters.Parse(R"([[1, 2], {"SceneID": 0, "Type": 4, "ID": 1, "Picture": "scrape.png"}])");
    auto view = RefPtr<MonsterList>::adopt(new MonsterList());
    view->initMonsterList(&monsters, "Config/Monster.json");
    EXPECT_EQ(view->getMonsters(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(0)), nullptr);
    ASSERT_NE(view->getMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4), 1), nullptr);
    EXPECT_TRUE(loggedContaining("Config/Monster.json: [0]: must be an object"));
}

TEST_F(RecordListTest, RolesReadPointListsAndApplyStoredUnlocks) {
    // The unlock has to be stored first: the list applies stored unlocks while it is constructed.
    // Role 3 then opens and role 1 stays locked.
    engine::UserDefault::getInstance()->setBoolForKey("negroIsOpen", true);
    auto roles = RefPtr<RoleList>::adopt(new RoleList(ConfigDataCenter::getInstance()->role()));
    Role* boy = roles->getRoleByID(0);
    ASSERT_NE(boy, nullptr);
    EXPECT_FALSE(boy->Lock);
    EXPECT_TRUE(boy->HaveInsideItem);
    ASSERT_EQ(boy->InitPos.size(), 2u);
    EXPECT_EQ(boy->InitPos[1], engine::Vec2(300.5f, -20));
    EXPECT_EQ(boy->getItemID(4), 0);
    EXPECT_EQ(boy->getItemID(1), 17);
    EXPECT_TRUE(roles->getRoleByID(1)->Lock);
    EXPECT_FALSE(roles->getRoleByID(3)->Lock);
}

// Monsters are found by view, then type, then ID. Element 4 names a view outside 0 to 3 and is
// logged.
TEST_F(RecordListTest, MonstersGroupByViewAndTypeAndWaterDropsAreCopied) {
    auto list = RefPtr<MonsterList>::adopt(new MonsterList());
    list->initMonsterList(ConfigDataCenter::getInstance()->monster(0), "Config/Monster.json");
    EXPECT_TRUE(loggedContaining("Config/Monster.json: [4].SceneID: must be a view from 0 to 3"));
    auto* scrapes = list->getMonsters(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4));
    ASSERT_NE(scrapes, nullptr);
    ASSERT_EQ(scrapes->size(), 2u);
    EXPECT_EQ((*scrapes)[1]->Pos, engine::Vec2(350, 420));
    ASSERT_EQ(list->getVecMonsters().size(), 1u);
    EXPECT_EQ(list->getVecMonsters()[0].Picture, "drop.png");
    // A view that exists but has no monsters gives an empty map, not null; null means the view was
    // cleared or released.
    ASSERT_NE(list->getMonsterType(MONSTER_SCENE_BACTERIA_A), nullptr);
    EXPECT_TRUE(list->getMonsterType(MONSTER_SCENE_BACTERIA_A)->empty());

    // Removing the only water drop removes its whole type group, so the lookup gives null rather
    // than an empty vector.
    list->removeMonster(MONSTER_SCENE_MAIN, MONSTER_WATER, 1);
    EXPECT_EQ(list->getMonsters(MONSTER_SCENE_MAIN, MONSTER_WATER), nullptr);
    EXPECT_EQ(list->getVecMonsters().size(), 1u);  // the copy stays

    // A view with no monsters is cleared by the first remove call for it.
    list->removeMonster(MONSTER_SCENE_BACTERIA_A, MONSTER_ANIMATED, 42);
    EXPECT_EQ(list->getMonsterType(MONSTER_SCENE_BACTERIA_A), nullptr);
    list->removeMonster(MONSTER_SCENE_BACTERIA_A, MONSTER_ANIMATED, 42);  // later calls do nothing

    // Releasing drops the views but not the water drop copies, which still number one.
    list->releaseMonsterList();
    EXPECT_EQ(list->getMonsterType(MONSTER_SCENE_MAIN), nullptr);
    EXPECT_EQ(list->getVecMonsters().size(), 1u);
}
