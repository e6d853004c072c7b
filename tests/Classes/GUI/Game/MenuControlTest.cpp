/*
 * Drives the in-game menu with simulated taps and a hand-stepped clock, then reads back what a
 * player would see or hear: button places, opacity, visibility, sound counts, dialogs and forms.
 * Each test but the last hangs a fresh menu on a form, and most unfold it before pressing a
 * button. Since animations move only when the clock is stepped, the step lengths are part of the
 * checks: too short a step finds the menu still busy, and too long a one misses the moments when
 * presses must be ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Entity/Player.h"
#include "Classes/GUI/Game/MenuControl.h"
#include "Classes/GUI/Game/PhotoForm.h"
#include "Classes/GUI/Game/PhotoTestEnv.h"
#include "Classes/GUI/GateAnswer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using engine::ui::Widget;

class MenuControlTest : public PhotoSceneTest {
protected:
    /// The menu on a stand-in treatment form, as the treatment form adds it.
    MenuControl* addMenu() {
        // Kept in owner_ so tests can reach the form the menu sits on; a second call replaces it.
        owner_ = addSource();
        MenuControl* menu = MenuControl::create();
        // A fatal ASSERT works only in functions returning void, so a failed create is reported
        // here and null is passed on. Callers have to assert on the result themselves.
        EXPECT_NE(menu, nullptr);
        if (menu) owner_->addChild(menu, 3);
        return menu;
    }
    void open(MenuControl* menu) {
        tap(menu->getOpenButton());
        // One second outlasts the home button's fade, which ends 0.9 s after the tap. A failed
        // assert below leaves only this helper, not the calling test.
        clock_.stepSeconds(1.0);
        ASSERT_TRUE(menu->getIsIdle());
    }
    static void expectAt(Widget* widget, const Vec2& at, const char* what) {
        ASSERT_NE(widget, nullptr) << what;
        EXPECT_NEAR(widget->getPositionX(), at.x, 0.01) << what;
        EXPECT_NEAR(widget->getPositionY(), at.y, 0.01) << what;
    }
    std::string dialogText() const {
        // The bracketed texts stand in for a missing dialog or label, so a comparison fails with a
        // readable reason instead of dereferencing null.
        Form* dialog = UIManager::getInstance()->findForm(WND_MESSAGEBOX);
        if (!dialog) return "(no dialog)";
        auto* label =
            dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(dialog, "Label_text"));
        return label ? label->getString() : "(no text)";
    }
    // The dialog pops in first; a tap before that misses its buttons.
    void tapDialog(const char* button) {
        clock_.stepSeconds(0.5);
        Form* dialog = UIManager::getInstance()->findForm(WND_MESSAGEBOX);
        ASSERT_NE(dialog, nullptr);
        tap(engine::ui::Helper::seekWidgetByName(dialog, button));
        clock_.stepSeconds(0.5);
    }

    // Null until addMenu runs. Not to be used after the form is removed from its parent, until
    // addMenu sets it again.
    PictureSourceForm* owner_ = nullptr;
};

TEST_F(MenuControlTest, OpensIntoAColumnAndARowAndFoldsBackOnlyOnceTheHomeFadeEnded) {
    MenuControl* menu = addMenu();
    ASSERT_NE(menu, nullptr);
    menu->setNextBtnVisible(true);
    // Taken before anything moves: every expected place below is an offset from the open button.
    const Vec2 o = menu->getOpenButton()->getPosition();
    const float w = menu->getOpenButton()->getContentSize().width;
    const float h = menu->getOpenButton()->getContentSize().height;
    expectAt(menu->getNextButton(), Vec2(o.x, o.y - menu->getNextButton()->getContentSize().height),
             "next, closed");

    tap(menu->getOpenButton());
    EXPECT_FALSE(menu->getIsIdle());
    EXPECT_TRUE(menu->getCloseButton()->isVisible());
    EXPECT_FALSE(menu->getOpenButton()->isVisible());
    EXPECT_EQ(effects("button.ogg"), 1);
    // The home button starts its fade after 0.3 s and ends it 0.6 s later:
    // until then the close button does nothing.
    clock_.stepSeconds(0.8);
    tap(menu->getCloseButton());
    EXPECT_TRUE(menu->getCloseButton()->isVisible()) << "a close press during the opening is ignored";
    EXPECT_EQ(effects("button.ogg"), 1);
    // 0.8 s falls inside the home fade (0.3 to 0.9 s); this step brings the total to 1.0 s, just
    // past its end.
    clock_.stepSeconds(0.2);
    EXPECT_TRUE(menu->getIsIdle());

    // Where a button belongs unfolded and folded. An openOpacity of -1 means the opacity is not
    // checked.
    struct Spot {
        const char* what;
        Widget* button;
        Vec2 open;
        Vec2 closed;
        int openOpacity;
    };
    // For example, with o = (50, 900) and w = h = 80, home opens to (130, 900), camera to (50,
    // 740) and next to (50, 580). Dev moves from (140, 900) to (230, 900). Next folds to one
    // height below the open button, the others in the column onto it.
    const std::vector<Spot> spots = {
        {"home", menu->getHomeButton(), Vec2(o.x + w, o.y), o, 255},
        {"sound on", menu->getSoundOnButton(), Vec2(o.x, o.y - h), o, 255},
        {"camera", menu->getCameraButton(), Vec2(o.x, o.y - 2 * h), o, 255},
        {"rate (stays see-through)", menu->getRateButton(), Vec2(o.x, o.y - 3 * h), o, 0},
        {"next", menu->getNextButton(), Vec2(o.x, o.y - 4 * h), Vec2(o.x, o.y - h), 255},
        {"dev", menu->getDevButton(), Vec2(o.x + 2 * (w + 10), o.y), Vec2(o.x + w + 10, o.y), -1},
    };
    for (const auto& s : spots) {
        expectAt(s.button, s.open, s.what);
        if (s.openOpacity >= 0) {
            EXPECT_EQ(s.button->getOpacity(), s.openOpacity) << s.what;
        }
    }
    EXPECT_FALSE(menu->getDevButton()->isVisible()) << "nothing in the menu shows the dev button";

    tap(menu->getCloseButton());
    EXPECT_FALSE(menu->getIsIdle());
    EXPECT_TRUE(menu->getOpenButton()->isVisible());
    EXPECT_FALSE(menu->getCloseButton()->isVisible());
    clock_.stepSeconds(0.7);
    EXPECT_TRUE(menu->getIsIdle());
    for (const auto& s : spots) expectAt(s.button, s.closed, s.what);
    EXPECT_EQ(menu->getHomeButton()->getOpacity(), 0);
    EXPECT_EQ(menu->getCameraButton()->getOpacity(), 0);
    EXPECT_TRUE(menu->getNextButton()->isVisible()) << "the shown next button stays under the open button";
}

TEST_F(MenuControlTest, APressDuringTheOpeningNeitherStrandsAButtonNorLocksTheMenu) {
    MenuControl* menu = addMenu();
    ASSERT_NE(menu, nullptr);
    const Vec2 o = menu->getOpenButton()->getPosition();
    const float w = menu->getOpenButton()->getContentSize().width;
    tap(menu->getOpenButton());
    // Half a second in, the home button is between the start and end of its fade.
    clock_.stepSeconds(0.5);
    // A finger lands on the home button as it flies out and slides off it.
    Widget* home = menu->getHomeButton();
    auto* input = engine::EventDispatcher::getInstance();
    input->dispatchTouchBegan(1, centre(home));
    // Lifting the finger away from the button means no click, so no dialog may appear.
    input->dispatchTouchEnded(1, Vec2(320, 480));
    clock_.stepSeconds(1.5);
    EXPECT_TRUE(menu->getIsIdle()) << "the close button must still work";
    expectAt(home, Vec2(o.x + w, o.y), "home");
    EXPECT_EQ(home->getOpacity(), 255);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_MESSAGEBOX), nullptr);

    tap(menu->getCloseButton());
    // Same slide-off during the folding, which has to finish with home back under the open button
    // and fully faded.
    clock_.stepSeconds(0.3);
    input->dispatchTouchBegan(1, centre(home));
    input->dispatchTouchEnded(1, Vec2(320, 480));
    clock_.stepSeconds(1.0);
    EXPECT_TRUE(menu->getIsIdle());
    expectAt(home, o, "home, folded");
    EXPECT_EQ(home->getOpacity(), 0);
}

TEST_F(MenuControlTest, TheSoundButtonShownIsTheSwitchAndPressingItSwapsThem) {
    for (bool startOn : {false, true}) {
        SCOPED_TRACE(startOn ? "sound on at creation" : "sound off at creation");
        // Set before the menu is made, because the menu picks which of the two buttons to show at
        // creation.
        SoundManage::getInstance()->setSoundOn(startOn);
        MenuControl* menu = addMenu();
        ASSERT_NE(menu, nullptr);
        Widget* shown = startOn ? menu->getSoundOnButton() : menu->getSoundOffButton();
        Widget* other = startOn ? menu->getSoundOffButton() : menu->getSoundOnButton();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(other->isVisible());
        open(menu);
        tap(shown);
        EXPECT_EQ(SoundManage::getInstance()->isSoundOn(), !startOn);
        EXPECT_FALSE(shown->isVisible());
        EXPECT_TRUE(other->isVisible());
        // The pressed button is hidden by its own press, yet must be back at normal size for when
        // it is next shown.
        EXPECT_FLOAT_EQ(shown->getScaleX(), 1.0f);
        // Takes the menu away with its form, so the second round starts from a new pair.
        owner_->removeFromParent(true);
    }
}

TEST_F(MenuControlTest, HomeAsksTheGoHomeQuestionAndOnlyYesLeaves) {
    MenuControl* menu = addMenu();
    ASSERT_NE(menu, nullptr);
    open(menu);
    Player* player = EntityMgr::getInstance()->getPlayer();
    // Cleared first, so a true afterwards can only come from the home press. It is set before the
    // question is answered.
    player->popAdPending = false;
    tap(menu->getHomeButton());
    EXPECT_TRUE(player->popAdPending);
    EXPECT_EQ(dialogText(), getMessageStringID("Item3"));
    // Were the two texts equal, the check above could not tell which question was asked.
    EXPECT_NE(getMessageStringID("Item3"), getMessageStringID("Item2"));
    tapDialog("Button_no");
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_MESSAGEBOX), nullptr);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_GAME);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_GAME), owner_);

    tap(menu->getHomeButton());
    // Emptied after the dialog is called up, so the music line found below must come from the yes
    // answer.
    trace_.clear();
    tapDialog("Button_yes");
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME);
    EXPECT_TRUE(traced("music-play Sound/android/music-play.ogg loop=1"));
}

TEST_F(MenuControlTest, TheUnseenRateButtonStillOpensTheStorePage) {
    MenuControl* menu = addMenu();
    ASSERT_NE(menu, nullptr);
    open(menu);
    ASSERT_EQ(menu->getRateButton()->getOpacity(), 0);
    tap(menu->getRateButton());
    EXPECT_EQ(tracedWithPrefix("host More"), 0) << "behind the grown-ups' gate";
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(tracedWithPrefix("host More ()V"), 1);
    // Four in all: the open press, the rate press and two digits.
    EXPECT_EQ(effects("button.ogg"), 4) << "the menu's two and the gate's two digits";
}

TEST_F(MenuControlTest, CameraFlashesThenPhotographsTheOwnerAndIsOnlyReenabledWhileAPhotoIsOpen) {
    MenuControl* menu = addMenu();
    ASSERT_NE(menu, nullptr);
    open(menu);
    Widget* camera = menu->getCameraButton();
    tap(camera);
    EXPECT_FALSE(camera->isEnabled());
    EXPECT_NE(menu->getChildByTag(100), nullptr) << "the flash";
    EXPECT_EQ(effects("camera.ogg"), 1);
    // By now the flash has removed itself, the photo form is up and the camera is enabled again.
    clock_.stepSeconds(0.45);
    EXPECT_EQ(menu->getChildByTag(100), nullptr);
    auto* photo = dynamic_cast<PhotoForm*>(UIManager::getInstance()->findForm(WND_PHOTO));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getParent(), clock_.scene());
    EXPECT_EQ(owner_->pictures, 1);
    EXPECT_TRUE(camera->isEnabled());

    // The photo screen sits over the menu; a press that reaches the camera
    // anyway only switches it on again.
    menu->onCameraButtonClicked(camera, Widget::TouchEventType::ENDED);
    EXPECT_TRUE(camera->isEnabled());
    EXPECT_EQ(menu->getChildByTag(100), nullptr);
    EXPECT_EQ(effects("camera.ogg"), 1);
    // Longer than the 0.45 s the first photo needed, so a second one set off by the extra press
    // would have been counted.
    clock_.stepSeconds(0.5);
    EXPECT_EQ(owner_->pictures, 1);
}

TEST_F(MenuControlTest, NextOpensTheWellDoneScreenOverEverything) {
    MenuControl* menu = addMenu();
    ASSERT_NE(menu, nullptr);
    // The next button has to be switched on before it can be tapped.
    menu->setNextBtnVisible(true);
    open(menu);
    tap(menu->getNextButton());
    EXPECT_TRUE(traced("form-open 20 WellDoneForm"));
    Form* wellDone = UIManager::getInstance()->findForm(WND_WELLDONE);
    ASSERT_NE(wellDone, nullptr);
    EXPECT_EQ(wellDone->getParent(), clock_.scene());
    // The form hangs on the scene, not on the menu's owner, so this order ranks it against the
    // scene's other children; the menu's own 3 counts only inside its owner.
    EXPECT_EQ(wellDone->getLocalZOrder(), 100);
    EXPECT_EQ(effects("button.ogg"), 2);
}

TEST_F(MenuControlTest, WithoutItsLayoutNoMenuIsMade) {
    // With only this folder searched the layout cannot be found, and create has to answer null
    // rather than a half-built menu.
    engine::FileUtils::getInstance()->setSearchPaths({"Config"});
    EXPECT_EQ(MenuControl::create(), nullptr);
}
