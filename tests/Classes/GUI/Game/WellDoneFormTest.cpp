// The well-done screen: its entrance, the back key held off while it is
// open, the next patient on the selection, and a replay of the same patient
// from the loading screen with a fresh treatment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/GUI/Game/WellDoneForm.h"
#include "GameScreenTestEnv.h"
#include "support/LogCapture.h"

using engine::EventKeyboard;

namespace {

// Stands in for a screen of the finished visit.
class VisitForm : public Form {
public:
    explicit VisitForm(WINDOW_ID id) : Form(id) {}
};

// Counts the monsters left over all scenes; a scene without a type map adds nothing. Compared
// before and after a replay, the number tells whether the list was filled again.
int monsterCount() {
    int count = 0;
    MonsterList* list = EntityMgr::getInstance()->getPlayer()->getMonsterList();
    for (int scene = 0; scene < MONSTER_SCENE_COUNT; ++scene)
        if (MonsterList::TypeMap* types = list->getMonsterType(static_cast<EGameMonsterScene>(scene)))
            for (const auto& [type, monsters] : *types) count += static_cast<int>(monsters.size());
    return count;
}

}  // namespace

class WellDoneFormTest : public GameScreenTest {
protected:
    // The factory only builds the form, so it is put on the scene here, high above the visit's
    // screens, and given one frame to start its entrance. A refused form fails the test and comes
    // back as null.
    WellDoneForm* openWellDone() {
        auto* form = UIFactory::getInstance()->showWellDoneForm();
        EXPECT_NE(form, nullptr);
        if (form) clock_.scene()->addChild(form, 100);
        clock_.step();
        return form;
    }
    // After autorelease the scene's reference is what keeps the form, so the returned pointer is
    // good only while the form stays on the scene.
    Form* openVisit(WINDOW_ID id) {
        auto* form = new VisitForm(id);
        form->init();
        form->autorelease();
        clock_.scene()->addChild(form);
        return form;
    }
    // Sends the press and the release, a complete stroke of the key.
    static void backKey() {
        engine::EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
        engine::EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    }
};

TEST_F(WellDoneFormTest, ThePanelBouncesInThenTheButtonsSpinInAndTheGlowTurns) {
    computeDesignSize(640, 1136);
    WellDoneForm* form = openWellDone();
    ASSERT_NE(form, nullptr);
    EXPECT_FLOAT_EQ(form->getPanel()->getPositionY(), 500 * SCALE_H) << "no native ad: the layout's height";
    EXPECT_TRUE(traced("host hideBannerAD ()V missing"));
    engine::ui::Widget* reset = widget(form, "Button_reset");
    engine::ui::Widget* next = widget(form, "Button_next");
    ASSERT_NE(form->getGlow(), nullptr);
    EXPECT_FALSE(form->getGlow()->isVisible());
    EXPECT_FLOAT_EQ(reset->getScaleX(), 0) << "not shown before it spins in";
    // The entrance runs in steps: by 0.35 s the panel is in far enough for the glow to show, and
    // half a second later the buttons have reached full size.
    clock_.stepSeconds(0.35);
    EXPECT_TRUE(form->getGlow()->isVisible());
    clock_.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(reset->getScaleX(), 1);
    EXPECT_FLOAT_EQ(next->getScaleX(), 1);
    EXPECT_NEAR(form->getPanel()->getScaleX(), 1, 0.05);
    // The glow turns without a break, so the turn is measured from this reading: 180 degrees in
    // 2.5 s is 72 a second, or 1.2 a frame at 60 frames a second. The tolerance of 2 thus allows
    // for one frame.
    float turned = form->getGlow()->getRotation();
    clock_.stepSeconds(2.5);
    EXPECT_NEAR(form->getGlow()->getRotation() - turned, 180, 2);
}

TEST_F(WellDoneFormTest, TheBackKeyDoesNothingWhileItIsOpenAndWorksAgainAfter) {
    // This screen stays open for both key strokes. The same stroke brings the question once the
    // well-done form has gone, so the silence before that is the form's doing.
    openVisit(WND_DRAW);
    WellDoneForm* form = openWellDone();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(player()->backKeyEnabled);
    backKey();
    clock_.step();
    EXPECT_EQ(openForm(WND_MESSAGEBOX), nullptr);

    form->removeFromParent(true);
    clock_.step();
    EXPECT_TRUE(player()->backKeyEnabled);
    backKey();
    clock_.step();
    EXPECT_NE(openForm(WND_MESSAGEBOX), nullptr) << "the go-home question";
}

TEST_F(WellDoneFormTest, NextOpensTheSelectionOnTheNextPatientWithTheHomeMusic) {
    // The second pair is the wrap-around: after the woman comes the boy again.
    for (auto [from, to] : {std::pair{ROLE_BOY, ROLE_GIRL}, {ROLE_WOMAN, ROLE_BOY}}) {
        SCOPED_TRACE(from);
        // Pressing next leaves for the selection, so each round is put back into the game scene
        // first.
        Mendora::getInstance()->currentSceneId = SCENE_GAME;
        player()->currentRole = from;
        WellDoneForm* form = openWellDone();
        ASSERT_NE(form, nullptr);
        clock_.stepSeconds(1);
        // The entrance may have traced sounds of its own; the counts below are for the tap alone.
        trace_.clear();
        tap(widget(form, "Button_next"));
        EXPECT_EQ(player()->currentRole, to);
        EXPECT_TRUE(traced("status 3"));
        EXPECT_EQ(tracedWithPrefix("music-stop"), 1);
        EXPECT_EQ(tracedWithPrefix("music-play Sound/android/music-play.ogg"), 1);
        EXPECT_EQ(effects("button.ogg"), 1);
        form->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(WellDoneFormTest, ReplayClearsTheVisitAndStartsTheSamePatientFromTheLoadingScreen) {
    player()->currentRole = ROLE_GIRL;
    player()->getMonsterList()->initMonsterList();
    // Taken before a monster is treated, this is the number the replay has to restore.
    const int fullCount = monsterCount();
    ASSERT_GT(fullCount, 0);
    // Half-way through: a monster treated, a tool used, the germs cleaned.
    MonsterList::TypeMap* main = player()->getMonsterList()->getMonsterType(MONSTER_SCENE_MAIN);
    ASSERT_TRUE(main && !main->empty());
    // With one monster gone the count can match again only if the replay refills the list.
    player()->getMonsterList()->removeMonster(main->begin()->second.front().get());
    player()->setItemUse(ITEM_SPRAY, ITEM_USE_DONE);
    player()->setCleanXiJun(true);
    for (WINDOW_ID id : {WND_GAME, WND_DRAW, WND_PHOTO}) openVisit(id);

    WellDoneForm* form = openWellDone();
    ASSERT_NE(form, nullptr);
    clock_.stepSeconds(1);
    tap(widget(form, "Button_reset"));
    tap(widget(form, "Button_next"));  // too late: the panel is already going
    // Had the second tap counted, the role would have moved on to the next patient. The form is
    // still open because its way out takes time, which the half second below covers.
    EXPECT_EQ(player()->currentRole, ROLE_GIRL);
    EXPECT_EQ(openForm(WND_WELLDONE), form);
    clock_.stepSeconds(0.5);

    // Next traces this status when it leaves for the selection; a replay stays in the game scene
    // and must not.
    EXPECT_FALSE(traced("status 3"));
    for (WINDOW_ID id : {WND_GAME, WND_DRAW, WND_PHOTO, WND_WELLDONE}) EXPECT_EQ(openForm(id), nullptr) << id;
    EXPECT_EQ(monsterCount(), fullCount);
    EXPECT_EQ(player()->getItemUse(ITEM_SPRAY), ITEM_USE_NONE);
    EXPECT_FALSE(player()->getCleanXiJun());
    EXPECT_TRUE(player()->backKeyEnabled);
    Form* loading = openForm(WND_NATIVEAD);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getParent(), clock_.scene());
    // The loading screen takes the same height in the drawing order as the well-done form had.
    EXPECT_EQ(loading->getLocalZOrder(), 100);
}

TEST_F(WellDoneFormTest, ALayoutWithNeitherButtonIsNotShownSoTheBackKeyStaysOn) {
    // The layout has the panel's picture but neither button. An open form turns the back key off,
    // so without a button the player would have no way out of it; the factory returns null
    // instead.
    overrideFile("UI_WellDone.json", R"({"size": [640, 960], "root": {"type": "Layout",
        "name": "Panel_root", "size": [640, 960], "children": [{"type": "ImageView", "name": "Image_bg",
        "image": "panel_welldone.png", "position": [320, 500]}]}})");
    engine::testing::LogCapture log;
    EXPECT_EQ(UIFactory::getInstance()->showWellDoneForm(), nullptr);
    EXPECT_TRUE(log.has({"UI_WellDone.json", "Button_next"})) << log.all();
    clock_.step();
    EXPECT_EQ(openForm(WND_WELLDONE), nullptr);
    EXPECT_TRUE(player()->backKeyEnabled);
}
