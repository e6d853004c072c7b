// The germ views on the built content pack, with the patients whose
// microscope opens them (roles 3 and 4): the germs' paths and speeds, taps,
// the view's end, and the treatment waiting for both views.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Classes/Entity/Role.h"
#include "Classes/GUI/Game/BacteriaForm.h"
#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"
#include "Classes/GUI/Game/MagnifiedView.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GameScene.h"
#include "engine/armature/Armature.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/ImageView.h"
#include "support/LogCapture.h"

using engine::Vec2;

// Runs the germ views on a stepped clock, so every wait is a fixed count of game time. Each test
// sets up the player's monster list, opens a view with openGerms, finds germ widgets by record
// name and taps their pictures, then reads the results from widgets, the list, open forms and the
// trace. A view takes its germs from the list as it opens, so a test that changes records does so
// before openGerms.
class BacteriaFormTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the rest would run on a game that was not set up.
        if (IsSkipped()) return;
        engine::SpriteFrameCache::getInstance()->useSheetsFor(nullptr, GameScene::sheets(-1));
        startGame(ROLE_DARK_SKINNED);
    }
    // The role is set before the list is rebuilt, since the list is filled for the current role.
    // Tool use and the clean-view flag are reset too, so a test can call this again to begin
    // another role within the same run.
    static void startGame(int role) {
        player()->currentRole = role;
        player()->getMonsterList()->releaseMonsterList();
        player()->getMonsterList()->initMonsterList();
        player()->initUseArr(ITEM_USE_NONE);
        player()->setCleanXiJun(false);
    }
    // The current role's monsters replaced by those of a JSON text.
    static void useMonsters(const char* json) {
        rapidjson::Document document;
        document.Parse(json);
        ASSERT_FALSE(document.HasParseError());
        player()->getMonsterList()->releaseMonsterList();
        player()->getMonsterList()->initMonsterList(&document, "test monsters");
    }
    // Opened on the running scene; no frame has run, so the germs are at their places.
    BacteriaForm* openGerms(int scene) {
        BacteriaForm* form = UIFactory::getInstance()->showBacteriaForm(scene);
        EXPECT_NE(form, nullptr);
        if (form) clock_.scene()->addChild(form);
        return form;
    }
    // Returns copies, so a caller can keep reading a record after its germ has ended and been
    // taken out of the player's list. A scene with no types left gives an empty vector.
    static std::vector<Monster> records(EGameMonsterScene scene) {
        std::vector<Monster> found;
        if (auto* types = player()->getMonsterList()->getMonsterType(scene))
            for (auto& [type, list] : *types)
                for (auto& record : list) found.push_back(*record);
        return found;
    }
    // Widgets are found by type and ID, for example "monster-19-2". A missing one is recorded as a
    // failure but still returned as null, so callers must check before using it.
    static MonsterWidget* germOf(engine::Node* form, const Monster& record) {
        auto* found = dynamic_cast<MonsterWidget*>(engine::ui::Helper::seekWidgetByName(
            form, "monster-" + std::to_string(record.Type) + "-" + std::to_string(record.ID)));
        EXPECT_NE(found, nullptr) << record.Type << "-" << record.ID;
        return found;
    }
    // A finger on the germ's picture where it is now.
    void tapGerm(MonsterWidget* germ) {
        ASSERT_NE(germ, nullptr);
        ASSERT_NE(germ->getImg(), nullptr);
        tap(germ->getImg());
    }
    // Every germ of the view tapped out, then its last second run. A tap
    // that lands where another germ passes over is made again.
    void cleanView(BacteriaForm* form, EGameMonsterScene scene) {
        for (const Monster& record : records(scene)) {
            MonsterWidget* germ = germOf(form, record);
            ASSERT_NE(germ, nullptr);
            // The germ keeps moving between attempts, so each tap aims at its present place. A tap
            // that hits another germ leaves this one's count unchanged, and the limit of 60 keeps
            // a germ that never counts down from hanging the test.
            for (int attempt = 0; attempt < 60 && germ->getRemaining() > 0; ++attempt) {
                tapGerm(germ);
                clock_.step();
            }
            ASSERT_EQ(germ->getRemaining(), 0);
        }
        // Starts from the last germ's final tap, so by now the earlier germs have ended too.
        // Callers work out later times from a point 0.05 s after the final end.
        clock_.stepSeconds(BacteriaForm::kGermEndDelay + 0.05);
    }
    // Looks at direct children only, so particles inside a germ or on the background are not
    // counted.
    int particlesOn(engine::Node* form) const {
        int n = 0;
        for (const auto& child : form->getChildren())
            n += dynamic_cast<engine::ParticleSystemQuad*>(child.get()) != nullptr;
        return n;
    }
};

TEST_F(BacteriaFormTest, GermsOfOneTypeSpeedUpByOneHundredFiftyAndEachTypeStartsAgainAtOneHundred) {
    useMonsters(R"([
      {"SceneID": 2, "Type": 19, "ID": 1, "Picture": "monster_germ_1.png", "Pos": "{200,500}", "Visible": 1,
       "DoneNum": 3, "Rotation": 0, "AniID": 510, "LastOpacity": -1, "InitOpacity": 100},
      {"SceneID": 2, "Type": 19, "ID": 2, "Picture": "monster_germ_2.png", "Pos": "{450,600}", "Visible": 1,
       "DoneNum": 3, "Rotation": 1, "AniID": 511, "LastOpacity": -1, "InitOpacity": 100},
      {"SceneID": 2, "Type": 19, "ID": 3, "Picture": "monster_germ_3.png", "Pos": "{400,400}", "Visible": 1,
       "DoneNum": 3, "Rotation": 2, "AniID": 512, "LastOpacity": -1, "InitOpacity": 100},
      {"SceneID": 2, "Type": 20, "ID": 4, "Picture": "monster_germ_4.png", "Pos": "{300,300}", "Visible": 1,
       "DoneNum": 3, "Rotation": 4, "AniID": 513, "LastOpacity": -1, "InitOpacity": 100}
    ])");
    BacteriaForm* form = openGerms(MONSTER_SCENE_BACTERIA_A);
    ASSERT_NE(form, nullptr);
    struct Case {
        int id;
        // Within a type each further germ is 150 faster: 100, 250, 400. The fourth germ has type
        // 20, so it begins at 100 again instead of reaching 550.
        float speed;
    } cases[] = {{1, 100}, {2, 250}, {3, 400}, {4, 100}};
    std::vector<Monster> all = records(MONSTER_SCENE_BACTERIA_A);
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::pair<MonsterWidget*, Vec2>> germs;
    for (const Monster& record : all) {
        MonsterWidget* germ = germOf(form, record);
        ASSERT_NE(germ, nullptr);
        // On the background, at the place the record gives, unscaled.
        EXPECT_EQ(germ->getParent(), form->getBackground());
        EXPECT_EQ(germ->getPosition(), record.Pos);
        germs.emplace_back(germ, record.Pos);
    }
    // Half a second along the first leg of each path (every first leg is longer than 200).
    clock_.stepSeconds(0.5);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].ID);
        // Records and expected speeds are paired by index, so a different list order must stop the
        // test here before speeds are compared with the wrong germ.
        ASSERT_EQ(all[i].ID, cases[i].id);
        // Path entries are steps relative to the place before them, not points on the screen, so
        // the first one is directly comparable with the distance moved.
        const Vec2 leg = (*MagnifiedView::movePath(all[i].Rotation))[0];
        Vec2 moved = germs[i].first->getPosition() - germs[i].second;
        // In half a second the germs cover 50, 125, 200 and 50 units. The tolerance is one percent
        // of the speed, so the third may be off by 4.
        EXPECT_NEAR(moved.length(), cases[i].speed * 0.5f, 0.01f * cases[i].speed);
        // The cross product of the movement and the leg is zero when both lie on one line,
        // whatever their lengths.
        EXPECT_NEAR(moved.x * leg.y - moved.y * leg.x, 0, 0.5f);  // along the leg
    }
    // A whole round of the path takes its length over the speed and ends where it began.
    const float slowest = [&] {
        float length = 0;
        for (const Vec2& leg : *MagnifiedView::movePath(all[0].Rotation)) length += leg.length();
        return length / cases[0].speed;
    }();
    // Half a second of the round has already run, so only the remainder is stepped. At speed 100 a
    // sixtieth of a second covers about 1.67 units, which the 1.8 tolerance below allows for.
    clock_.stepSeconds(slowest - 0.5);
    EXPECT_NEAR(germs[0].first->getPositionX(), germs[0].second.x, 1.8f);
    EXPECT_NEAR(germs[0].first->getPositionY(), germs[0].second.y, 1.8f);
}

TEST_F(BacteriaFormTest, GermsStayWithinTheirPathsBoxAndAPathOutsideTheTableIsLogged) {
    // This is the live list, not a copy, so the changed Rotation is what the view reads when it
    // opens.
    auto* list =
        player()->getMonsterList()->getMonsters(MONSTER_SCENE_BACTERIA_A, static_cast<EGameMonsterType>(19));
    ASSERT_TRUE(list && list->size() >= 2);
    (*list)[1]->Rotation = -1;
    // The capture has to exist before the view opens, because the bad path is reported while the
    // germs are being placed.
    engine::testing::LogCapture logs;
    BacteriaForm* form = openGerms(MONSTER_SCENE_BACTERIA_A);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(logs.has({"Monster3.json", "Rotation", "-1"})) << logs.all();
    const std::vector<Monster> all = records(MONSTER_SCENE_BACTERIA_A);
    MonsterWidget* walker = germOf(form, all[0]);
    MonsterWidget* stayer = germOf(form, all[1]);
    ASSERT_TRUE(walker && stayer);
    // Adds up the legs from the starting place and keeps the extremes. From (100,100), legs of
    // (50,0) and (0,-30) give a box of x 100 to 150 and y 70 to 100. Straight legs cannot leave
    // the box around their corners.
    Vec2 corner = all[0].Pos, low = corner, high = corner;
    for (const Vec2& leg : *MagnifiedView::movePath(all[0].Rotation)) {
        corner += leg;
        low = Vec2(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = Vec2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    for (int frame = 0; frame < 20 * 60; ++frame) {
        clock_.step();
        Vec2 at = walker->getPosition();
        ASSERT_TRUE(at.x >= low.x - 0.01f && at.x <= high.x + 0.01f && at.y >= low.y - 0.01f &&
                    at.y <= high.y + 0.01f)
            << "frame " << frame << " at " << at.x << "," << at.y;
        // Compared exactly, with no tolerance: a germ without a path must not drift at all.
        ASSERT_EQ(stayer->getPosition(), all[1].Pos);
    }
    // The one that stays can still be tapped away.
    EXPECT_TRUE(stayer->getImg()->isTouchEnabled());
}

TEST_F(BacteriaFormTest, TheEyepieceShowsTheFieldAndDarkensTheRest) {
    BacteriaForm* form = openGerms(MONSTER_SCENE_BACTERIA_A);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getDarkOverlay(), nullptr);
    // An inverted clip draws its content outside the stencil, which leaves the field itself
    // uncovered.
    EXPECT_TRUE(form->getDarkOverlay()->isInverted());
    EXPECT_FALSE(form->getNextButton()->isVisible());
    Vec2 centre = form->getEyepiece()->convertToWorldSpaceAR(Vec2(0, 0));
    // The frame is cleared to black, so a light pixel in the field must have been drawn by the
    // scene. The flush is needed before pixels are read, as visiting only queues the drawing.
    gl_.beginFrame(engine::Color4F(0, 0, 0, 1));
    clock_.scene()->visit(gl_.renderer(), gl_.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
    gl_.renderer().flush();
    // The three channels add up to at most 765. A grey of 60 gives 180 and counts as dark, one of
    // 70 gives 210 and does not.
    auto dark = [](engine::Color4B c) { return c.r + c.g + c.b < 200; };
    EXPECT_FALSE(dark(gl_.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y) - 100)));
    EXPECT_TRUE(dark(gl_.pixel(30, 60)));
    EXPECT_TRUE(dark(gl_.pixel(610, 930)));
}

TEST_F(BacteriaFormTest, AGermFadesOverItsTapsAndGoesOneSecondAfterTheLast) {
    // Two germs whose paths stay apart, so each tap finds the one it aims at.
    useMonsters(R"([
      {"SceneID": 2, "Type": 19, "ID": 1, "Picture": "monster_germ_1.png", "Pos": "{150,300}", "Visible": 1,
       "DoneNum": 3, "Rotation": 4, "AniID": 510, "LastOpacity": -1, "InitOpacity": 100},
      {"SceneID": 2, "Type": 19, "ID": 2, "Picture": "monster_germ_2.png", "Pos": "{500,800}", "Visible": 1,
       "DoneNum": 3, "Rotation": 3, "AniID": 511, "LastOpacity": -1, "InitOpacity": 100}
    ])");
    BacteriaForm* form = openGerms(MONSTER_SCENE_BACTERIA_A);
    ASSERT_NE(form, nullptr);
    const std::vector<Monster> all = records(MONSTER_SCENE_BACTERIA_A);
    ASSERT_GE(all.size(), 2u);
    ASSERT_EQ(all[0].DoneNum, 3);
    MonsterWidget* germ = germOf(form, all[0]);
    MonsterWidget* other = germOf(form, all[1]);
    ASSERT_TRUE(germ && other && germ->getArmature());
    trace_.clear();
    // Three taps are needed, so each takes a third of 255, which is 85. The 0.55 s after each tap
    // lets the fade finish before the opacity is read.
    const int opacities[] = {170, 85, 0};
    for (int expected : opacities) {
        tapGerm(germ);
        clock_.stepSeconds(0.55);
        EXPECT_NEAR(germ->getArmature()->getOpacity(), expected, 1);
    }
    EXPECT_EQ(effects("button"), 3);
    EXPECT_EQ(germ->getRemaining(), 0);
    // During the last second the other germs still count taps.
    tapGerm(other);
    // About 0.55 s have passed since the first germ's last tap, so its record must still be listed
    // and its end sound unheard. The 0.5 s stepped further down carries it past the full second.
    clock_.step();
    EXPECT_EQ(other->getRemaining(), other->getMonster().DoneNum - 1);
    EXPECT_NE(player()->getMonsterList()->getMonster(MONSTER_SCENE_BACTERIA_A,
                                                     static_cast<EGameMonsterType>(all[0].Type), all[0].ID),
              nullptr);
    EXPECT_EQ(effects("siwang"), 0);

    clock_.stepSeconds(0.5);
    EXPECT_EQ(effects("siwang"), 1);
    // The widget itself outlives its germ and is merely emptied, so the pointer can still be used
    // here.
    EXPECT_EQ(germ->getChildrenCount(), 0u);
    EXPECT_EQ(player()->getMonsterList()->getMonster(MONSTER_SCENE_BACTERIA_A,
                                                     static_cast<EGameMonsterType>(all[0].Type), all[0].ID),
              nullptr);
    EXPECT_GE(particlesOn(form), 1);
    // The view is not clean yet: it stays.
    EXPECT_EQ(effects("menu_complete"), 0);
    // Longer than the 1.5 s a clean view waits before closing, so a view still open shows that the
    // untapped germ holds it. The sound count also shows that the end ran once.
    clock_.stepSeconds(2);
    EXPECT_EQ(openForm(WND_BACTERIA), form);
    EXPECT_EQ(effects("siwang"), 1);
}

TEST_F(BacteriaFormTest, AGermThatNeedsNoTapGoesAtTheFirstRatherThanHoldingTheViewOpen) {
    // The second record belongs to the other view and keeps it unclean, so only the first view is
    // finished here.
    useMonsters(R"([
      {"SceneID": 2, "Type": 19, "ID": 1, "Picture": "monster_germ_1.png", "Pos": "{300,500}", "Visible": 1,
       "DoneNum": 0, "Rotation": 0, "AniID": 510, "LastOpacity": -1, "InitOpacity": 100},
      {"SceneID": 3, "Type": 19, "ID": 2, "Picture": "monster_germ_2.png", "Pos": "{300,500}", "Visible": 1,
       "DoneNum": 1, "Rotation": 0, "AniID": 511, "LastOpacity": -1, "InitOpacity": 100}
    ])");
    BacteriaForm* form = openGerms(MONSTER_SCENE_BACTERIA_A);
    ASSERT_NE(form, nullptr);
    MonsterWidget* germ = germOf(form, records(MONSTER_SCENE_BACTERIA_A).front());
    tapGerm(germ);
    clock_.step();
    // The first tap already ended the count, so this one must not start a second end: the sound is
    // expected once.
    tapGerm(germ);
    clock_.stepSeconds(1.1);
    EXPECT_EQ(effects("siwang"), 1);
    EXPECT_EQ(player()->getMonsterList()->getMonsterType(MONSTER_SCENE_BACTERIA_A), nullptr);
    // With the 1.1 s before, 2.7 s have passed since the tap, more than the one second for the
    // germ and 1.5 s for the view.
    clock_.stepSeconds(1.6);
    EXPECT_EQ(openForm(WND_BACTERIA), nullptr);
}

TEST_F(BacteriaFormTest,
       TheFirstCleanViewCelebratesAndClosesAfterOneAndAHalfSecondsTheSecondUsesTheMicroscope) {
    BacteriaForm* first = openGerms(MONSTER_SCENE_BACTERIA_A);
    ASSERT_NE(first, nullptr);
    trace_.clear();
    cleanView(first, MONSTER_SCENE_BACTERIA_A);
    // The last germ ended 0.05 s ago.
    EXPECT_EQ(effects("menu_complete"), 1);
    EXPECT_EQ(notices("removeDingWei"), 1);
    EXPECT_TRUE(player()->getCleanXiJun());
    EXPECT_FALSE(first->getNextButton()->isTouchEnabled());
    // Germs leave particles on the form as well, so the celebration is recognised by its place and
    // its order 11, not by its type.
    bool burst = false;
    for (const auto& child : first->getChildren())
        if (auto* particles = dynamic_cast<engine::ParticleSystemQuad*>(child.get()))
            burst = burst || (particles->getPosition() == Vec2(0.5f * DEFAULT_W, 50) &&
                              particles->getLocalZOrder() == 11);
    EXPECT_TRUE(burst);
    EXPECT_EQ(player()->getItemUse(ITEM_MICROSCOPE), ITEM_USE_NONE);
    // Counted from the last germ's end, this reaches 1.45 s, with the view still open, and the
    // next step reaches 1.55 s, just past the closing time.
    clock_.stepSeconds(1.4);
    EXPECT_EQ(openForm(WND_BACTERIA), first);
    clock_.stepSeconds(0.1);
    EXPECT_EQ(openForm(WND_BACTERIA), nullptr);

    BacteriaForm* second = openGerms(MONSTER_SCENE_BACTERIA_B);
    ASSERT_NE(second, nullptr);
    // Clearing the trace again makes the counts below belong to the second view alone.
    trace_.clear();
    cleanView(second, MONSTER_SCENE_BACTERIA_B);
    EXPECT_EQ(player()->getItemUse(ITEM_MICROSCOPE), ITEM_USE_DONE);
    EXPECT_EQ(effects("menu_complete"), 1);
    EXPECT_EQ(notices("removeDingWei"), 1);
    clock_.stepSeconds(1.5);
    EXPECT_EQ(openForm(WND_BACTERIA), nullptr);
}

TEST_F(BacteriaFormTest, RolesThreeAndFourFinishOnlyOnceBothGermViewsAreClean) {
    for (int role : {ROLE_DARK_SKINNED, ROLE_MAN}) {
        SCOPED_TRACE(role);
        startGame(role);
        GameForm* game = show(UIFactory::getInstance()->showGameForm());
        ASSERT_NE(game, nullptr);
        // Every tool the role needs is used already; only the germs are left.
        player()->useTarget = 1;
        player()->setItemUse(ITEM_LIGHT, ITEM_USE_DONE);
        // Longer than the roughly three seconds the result screen takes to come at the end of this
        // test, so its absence means the treatment is waiting, not merely slow.
        clock_.stepSeconds(3.5);
        ASSERT_EQ(openForm(WND_PERFECT), nullptr);

        // One view clean, one left: the treatment celebrates but waits.
        BacteriaForm* first = openGerms(MONSTER_SCENE_BACTERIA_A);
        ASSERT_NE(first, nullptr);
        trace_.clear();
        cleanView(first, MONSTER_SCENE_BACTERIA_A);
        clock_.stepSeconds(3.5);
        EXPECT_EQ(openForm(WND_PERFECT), nullptr);
        EXPECT_EQ(openForm(WND_GAME), game);
        EXPECT_EQ(openForm(WND_BACTERIA), nullptr);

        BacteriaForm* second = openGerms(MONSTER_SCENE_BACTERIA_B);
        ASSERT_NE(second, nullptr);
        cleanView(second, MONSTER_SCENE_BACTERIA_B);
        // With the 0.05 s from cleanView this is 2.95 s after the last germ's end, and the next
        // 0.2 s makes 3.15 s, so the two checks enclose a three-second delay.
        clock_.stepSeconds(2.9);
        EXPECT_EQ(openForm(WND_PERFECT), nullptr);
        clock_.stepSeconds(0.2);
        EXPECT_NE(openForm(WND_PERFECT), nullptr);
        EXPECT_EQ(openForm(WND_BACTERIA), nullptr);
        EXPECT_EQ(openForm(WND_GAME), nullptr);
        // The result screen would otherwise still be open when the next role starts, and its first
        // check expects none.
        if (Form* perfect = openForm(WND_PERFECT)) perfect->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(BacteriaFormTest, Screenshots) {
    for (int role : {ROLE_DARK_SKINNED, ROLE_MAN})
        for (int scene : {MONSTER_SCENE_BACTERIA_A, MONSTER_SCENE_BACTERIA_B}) {
            // Joins both numbers into one label: role 3 with scene 2 reads 32.
            SCOPED_TRACE(role * 10 + scene);
            startGame(role);
            BacteriaForm* form = openGerms(scene);
            ASSERT_NE(form, nullptr);
            // A fixed second on the stepped clock puts the moving germs at the same places in
            // every run, which a picture comparison depends on.
            clock_.stepSeconds(1);
            expectFullScreenShot(gl_, "germ-view-" + std::to_string(role) + "-" + std::to_string(scene));
            form->removeFromParent(true);
            clock_.step();
        }
}
