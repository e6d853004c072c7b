/*
 * Plays a real start of the home screen with simulated touches and a stepped clock, then judges
 * the result by widget state and by the recorded trace of settings, music, effects and host calls.
 * The tests begin with launch(), which runs the loading screen until the home scene is current and
 * hands back the registered form. Time passes when clock_ is stepped, so a delay is checked by
 * looking just before and just after it is due. Counts taken from the trace add up over a whole
 * test until trace_ is cleared, so the place of a clear decides what a count means.
 */
#include <gtest/gtest.h>

#include "Classes/GUI/GateAnswer.h"
#include "Classes/GUI/HomeForm.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "engine/armature/Armature.h"
#include "engine/core/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"

using engine::EventDispatcher;
using engine::Vec2;
using engine::armature::Armature;
using engine::armature::MovementEventType;
using engine::ui::Widget;

// button() searches the registered home form, so it needs a launch() before it. Its expectation
// does not stop the test: after a missing name it returns null, which the tap() for nodes asserts
// on.
class HomeFormTest : public ScreenTest {
protected:
    // The real start: the loading screen on the shipped content until the
    // home scene is on stage.
    HomeForm* launch() {
        // Gives up after 100 frames without failing, so the check on the cast below is what
        // reports a launch that never arrived.
        launchToHome();
        auto* home = dynamic_cast<HomeForm*>(UIManager::getInstance()->findForm(WND_HOME));
        EXPECT_NE(home, nullptr);
        return home;
    }
    Widget* button(const char* name) const {
        Widget* widget =
            engine::ui::Helper::seekWidgetByName(UIManager::getInstance()->findForm(WND_HOME), name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The origin relative to the anchor point, so it is the middle for a widget anchored at its
    // centre.
    static Vec2 centre(Widget* widget) { return widget->convertToWorldSpaceAR(Vec2(0, 0)); }
};

// The two passes are one story and their order matters: the settings outlive the restart at the
// end of the loop. The first pass stores FirstGame and switches the sound on over the stored
// false; the second finds FirstGame set and leaves the false alone.
TEST_F(HomeFormTest, FirstLaunchSwitchesSoundOnAndALaterLaunchKeepsTheSwitchOff) {
    struct Launch {
        const char* what;
        bool soundOn;  // once the home screen is up
    } launches[] = {{"first launch, sound stored off", true}, {"later launch, sound stored off", false}};
    for (const auto& l : launches) {
        SCOPED_TRACE(l.what);
        // Stored before both passes, so a sound that is on afterwards can only come from the
        // first-launch rule.
        engine::UserDefault::getInstance()->setBoolForKey("IS_SOUND_ON", false);
        trace_.clear();
        HomeForm* home = launch();
        ASSERT_NE(home, nullptr);
        // Long enough for both characters' entrance voices, the later of which is heard about half
        // a second after the start.
        clock_.stepSeconds(1.5);
        EXPECT_EQ(SoundManage::getInstance()->isSoundOn(), l.soundOn);
        EXPECT_EQ(home->getMusicOnButton()->isVisible(), l.soundOn);
        EXPECT_EQ(home->getMusicOffButton()->isVisible(), !l.soundOn);
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("FirstGame", false));
        // The trace was cleared at the head of the pass, so the second pass sees no line here
        // although the stored value is still true.
        EXPECT_EQ(traced("setting FirstGame true"), l.soundOn) << "stored once per installation";
        EXPECT_EQ(tracedWithPrefix("music-play Sound/android/music-play.ogg"), l.soundOn ? 1 : 0);
        // The characters' voices follow the switch too.
        EXPECT_EQ(effects("effect_kaixin_man.ogg"), l.soundOn ? 1 : 0);
        EXPECT_EQ(effects("effect_kaixin_woman.ogg"), l.soundOn ? 1 : 0);

        // Quit: the stored settings stay, everything else starts afresh.
        clock_.director()->purge();
        // The scene is purged before the singletons its forms use are let go.
        Mendora::destroyInstance();
        engine::AudioEngine::end();
        // The silent device has to be chosen again after end(), before the next pass plays its
        // music.
        engine::AudioEngine::useSilentDevice();
        clock_.director()->startAnimation();
        // launchToHome() adds the loading form to the clock's scene, so an empty scene must be
        // running before the next pass.
        clock_.director()->runWithScene(engine::Scene::create());
    }
}

// The press swaps the pulsing button for an armature at the same place in the flow; the scene
// changes on the release, not on the press.
TEST_F(HomeFormTest, StartPressHidesTheButtonAndReleaseGoesToTheSelection) {
    HomeForm* home = launch();
    ASSERT_NE(home, nullptr);
    Widget* start = home->getStartButton();
    Armature* held = home->getStartArmature();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->isVisible());
    EXPECT_GT(start->getNumberOfRunningActions(), 0u) << "the start button pulses";

    EventDispatcher::getInstance()->dispatchTouchBegan(1, centre(start));
    EXPECT_FALSE(start->isVisible());
    EXPECT_EQ(start->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(held->isVisible());
    EXPECT_EQ(held->getAnimation()->getCurrentMovementID(), "Ani_start");
    clock_.step(3);
    // The button is hidden by now, yet the release still reaches it, because the touch stays with
    // the widget that took the press.
    EventDispatcher::getInstance()->dispatchTouchEnded(1, centre(start));
    // The press came in mid-pulse, so the release has to put the scale back to 1.
    EXPECT_FLOAT_EQ(start->getScaleX(), 1.0f);
    EXPECT_EQ(effects("btn_start.ogg"), 1);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_SELECT);
    // The current scene id changes within the release; the forms are swapped in the next frame.
    clock_.step();
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_HOME), nullptr);
    // No host answers in the tests, so a "missing" line in the trace is the proof that the call
    // was tried.
    EXPECT_TRUE(traced("host hideOptAD ()V missing"));
    EXPECT_NE(UIManager::getInstance()->findForm(WND_SELECT), nullptr);
}

TEST_F(HomeFormTest, StartPressSlidOffLetsTheArmatureEndThenTheButtonReturnsStill) {
    HomeForm* home = launch();
    ASSERT_NE(home, nullptr);
    Widget* start = home->getStartButton();
    Armature* held = home->getStartArmature();
    ASSERT_NE(held, nullptr);
    auto* input = EventDispatcher::getInstance();
    input->dispatchTouchBegan(1, centre(start));
    // The point lies off the button, so the release that follows counts as let go outside and
    // starts nothing.
    input->dispatchTouchMoved(1, Vec2(320, 50));
    input->dispatchTouchEnded(1, Vec2(320, 50));
    EXPECT_FALSE(start->isVisible()) << "the armature plays on";
    // The 600 frames are a cap: an armature that never ends fails the next check and does not hang
    // the test.
    for (int frame = 0; frame < 600 && held->isVisible(); ++frame) clock_.step();
    EXPECT_FALSE(held->isVisible());
    EXPECT_TRUE(start->isVisible());
    // The pulse was cut off at whatever scale it had reached, so the check is that this value
    // stays put, not that it is 1.
    float scale = start->getScaleX();
    clock_.stepSeconds(2.5);
    EXPECT_FLOAT_EQ(start->getScaleX(), scale) << "the pulse ended for good";
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME);
    EXPECT_EQ(effects("btn_start.ogg"), 0);
}

// A tap opens the gate, the right answer passes it and the host call follows 0.3 s later. The rows
// share one launch, so the second also shows that the first left the screen usable.
TEST_F(HomeFormTest, ShareAndRateCallTheHostOnce0_3SecondsAfterTheGateIsPassed) {
    struct Case {
        const char* button;
        const char* action;
        const char* hostCall;
    } cases[] = {{"Button_share", "share", "host share ()V missing"},
                 {"Button_rate", "rate", "host comment ()V missing"}};
    ASSERT_NE(launch(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        trace_.clear();
        Widget* widget = button(c.button);
        tap(widget);
        EXPECT_EQ(effects("button.ogg"), 1);
        // The space after the action ends the word, so a longer action name would not match.
        EXPECT_EQ(tracedWithPrefix(std::string("gate open ") + c.action + " "), 1);
        // A second tap lands on the gate, which covers the screen.
        tap(widget);
        // Longer than the 0.3 s delay, so a call that did not wait for the gate would show here.
        clock_.stepSeconds(1.0);
        EXPECT_EQ(tracedWithPrefix(c.hostCall), 0) << "nothing before the gate is passed";
        ASSERT_TRUE(answerGate());
        EXPECT_TRUE(traced(std::string("gate passed ") + c.action));
        // Brackets the 0.3 s delay: no call after 0.25 s, one after 0.35 s, and still one after
        // another second.
        clock_.stepSeconds(0.25);
        EXPECT_EQ(tracedWithPrefix(c.hostCall), 0);
        clock_.stepSeconds(0.1);
        EXPECT_EQ(tracedWithPrefix(c.hostCall), 1);
        clock_.stepSeconds(1.0);
        EXPECT_EQ(tracedWithPrefix(c.hostCall), 1);
    }
}

TEST_F(HomeFormTest, TheSoundSwitchFlipsItsButtonsAndIsStoredWithoutAClick) {
    HomeForm* home = launch();
    ASSERT_NE(home, nullptr);
    // The launch itself starts the music, so the trace is cleared to let the counts below belong
    // to the two taps.
    trace_.clear();
    // Relies on the sound being on after the launch, which makes this the visible one of the two
    // buttons.
    tap(home->getMusicOnButton());
    EXPECT_FALSE(SoundManage::getInstance()->isSoundOn());
    EXPECT_FALSE(home->getMusicOnButton()->isVisible());
    EXPECT_TRUE(home->getMusicOffButton()->isVisible());
    EXPECT_TRUE(traced("setting IS_SOUND_ON false"));
    EXPECT_EQ(tracedWithPrefix("music-stop"), 1);

    tap(home->getMusicOffButton());
    EXPECT_TRUE(SoundManage::getInstance()->isSoundOn());
    EXPECT_TRUE(home->getMusicOnButton()->isVisible());
    EXPECT_FALSE(home->getMusicOffButton()->isVisible());
    EXPECT_TRUE(traced("setting IS_SOUND_ON true"));
    EXPECT_EQ(tracedWithPrefix("music-play Sound/android/music-play.ogg"), 1);
    // Covers both taps, the one that switches the sound on included.
    EXPECT_EQ(tracedWithPrefix("effect-play"), 0);
}

TEST_F(HomeFormTest, TheParentsMailOpensOnceOnReleaseInsideAndNotOnAMove) {
    ASSERT_NE(launch(), nullptr);
    Widget* parents = button("Button_ForParent");
    auto* input = EventDispatcher::getInstance();
    input->dispatchTouchBegan(1, centre(parents));
    // Five units each way keeps the finger on the button; half a second shows that neither the
    // press nor the move opens anything.
    input->dispatchTouchMoved(1, centre(parents) + Vec2(5, 5));
    clock_.stepSeconds(0.5);
    EXPECT_EQ(tracedWithPrefix("host showParentsMail"), 0);
    input->dispatchTouchEnded(1, centre(parents) + Vec2(5, 5));
    EXPECT_EQ(tracedWithPrefix("gate open mail "), 1);
    EXPECT_EQ(tracedWithPrefix("host showParentsMail"), 0);
    ASSERT_TRUE(answerGate());
    // Unlike share and rate, this call has no delay: it is in the trace right after the last
    // digit, without a clock step.
    EXPECT_EQ(tracedWithPrefix("host showParentsMail ()V missing"), 1);
    // Holds for answers of two digits, as each number key clicks like a button.
    EXPECT_EQ(effects("button.ogg"), 3) << "the release and the two digits";

    // Lifted outside: nothing opens.
    input->dispatchTouchBegan(1, centre(parents));
    // The trace is not cleared in this test, so a count of 1 below is still the call from the
    // first press.
    input->dispatchTouchEnded(1, Vec2(320, 480));
    EXPECT_EQ(tracedWithPrefix("host showParentsMail"), 1);
}

// The steps add up to checks at 0.4 and 0.6 s around the half second, at 3.9 and 4.1 s around the
// four seconds, and at 14.1 s to show that neither request is repeated.
TEST_F(HomeFormTest, HostRequestsAtCreationAfterHalfASecondAndAfterFourSeconds) {
    HomeForm* home = launch();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(tracedWithPrefix("host showOnLoadAds ()V"), 1);
    EXPECT_FALSE(button("Button_more")->isVisible());
    EXPECT_FALSE(home->getDevButton()->isVisible());
    clock_.stepSeconds(0.4);
    EXPECT_EQ(tracedWithPrefix("host canShowOptAD"), 0);
    clock_.stepSeconds(0.2);
    // A missing host method that returns a boolean counts as false, so the question is asked and
    // the icon is not requested.
    EXPECT_EQ(tracedWithPrefix("host canShowOptAD ()Z missing -> false"), 1);
    EXPECT_EQ(tracedWithPrefix("host showOptAD"), 0) << "the host has no icon to show";
    clock_.stepSeconds(3.3);
    EXPECT_EQ(tracedWithPrefix("host showBannerAD"), 0);
    clock_.stepSeconds(0.2);
    EXPECT_EQ(tracedWithPrefix("host showBannerAD ()V missing"), 1);
    EXPECT_FALSE(home->getRootLayout()->isTouchEnabled()) << "the screen's panel would swallow every touch";
    clock_.stepSeconds(10);
    EXPECT_EQ(tracedWithPrefix("host canShowOptAD"), 1);
    EXPECT_EQ(tracedWithPrefix("host showBannerAD"), 1);
    EXPECT_FALSE(button("Button_more")->isVisible());
    EXPECT_FALSE(home->getDevButton()->isVisible());
}

// Both characters are drawn at half scale, so a quarter of the content width is half of the drawn
// width. On the 640 wide design the man stops at 300 minus that quarter and the woman at 340 plus
// hers, which puts 20 on either side of the middle line.
TEST_F(HomeFormTest, TheCharactersWalkInFromBothEdgesAndStartIdling) {
    HomeForm* home = launch();
    ASSERT_NE(home, nullptr);
    Armature* man = home->getManArmature();
    Armature* woman = home->getWomanArmature();
    ASSERT_NE(man, nullptr);
    ASSERT_NE(woman, nullptr);
    const engine::Size manBox = man->getContentSize();
    const engine::Size womanBox = woman->getContentSize();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    EXPECT_FLOAT_EQ(man->getPositionX(), -0.25f * manBox.width);
    EXPECT_FLOAT_EQ(woman->getPositionX(), width + 0.25f * womanBox.width);
    EXPECT_FLOAT_EQ(man->getPositionY(), 0.25f * manBox.height + 100);
    EXPECT_FLOAT_EQ(man->getRotation(), 10);
    EXPECT_FLOAT_EQ(woman->getRotation(), -10);
    EXPECT_FLOAT_EQ(man->getScaleX(), 0.5f);

    // The man walks from 0 to 0.5 s and the woman from 0.5 to 1 s, each with a voice at the start.
    // The checks fall at 0.4, 0.55, 1.05 and 2.55 s: she idles on arrival, he 2 s after his own.
    clock_.stepSeconds(0.4);
    EXPECT_FLOAT_EQ(woman->getPositionX(), width + 0.25f * womanBox.width) << "she waits half a second";
    EXPECT_EQ(effects("effect_kaixin_man.ogg"), 1);
    EXPECT_EQ(effects("effect_kaixin_woman.ogg"), 0);
    clock_.stepSeconds(0.15);
    EXPECT_FLOAT_EQ(man->getPositionX(), 0.5f * width - 0.25f * manBox.width - 20);
    EXPECT_EQ(effects("effect_kaixin_woman.ogg"), 1);
    clock_.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(woman->getPositionX(), 0.5f * width + 0.25f * womanBox.width + 20);
    EXPECT_FLOAT_EQ(woman->getPositionY(), 0.25f * womanBox.height + 100);
    EXPECT_EQ(woman->getAnimation()->getCurrentMovementID(), "Ani_normal");
    EXPECT_EQ(man->getAnimation()->getCurrentMovementID(), "") << "he waits two seconds more";
    clock_.stepSeconds(1.5);
    EXPECT_EQ(man->getAnimation()->getCurrentMovementID(), "Ani_normal");
}

TEST_F(HomeFormTest, TheIdleCycleAndTheEndOfTheStartArmature) {
    HomeForm* home = launch();
    ASSERT_NE(home, nullptr);
    clock_.stepSeconds(3);  // both characters are in place
    Armature* man = home->getManArmature();
    ASSERT_NE(man, nullptr);
    // One link of the idle chain: when `movement` reports `event`, `next` starts after `delay`
    // seconds. The looping Ani_normal moves on at the end of a loop, the other two when they
    // complete.
    struct Step {
        MovementEventType event;
        const char* movement;
        double delay;
        const char* next;
    } cycle[] = {{MovementEventType::LOOP_COMPLETE, "Ani_normal", 5, "Ani_smile"},
                 {MovementEventType::COMPLETE, "Ani_smile", 2, "Ani_eyeclose"},
                 {MovementEventType::COMPLETE, "Ani_eyeclose", 5, "Ani_normal"}};
    for (const auto& s : cycle) {
        SCOPED_TRACE(s.movement);
        // Stopping empties the current movement id, so the start of the next movement can be seen;
        // the event is then handed to the listener directly.
        man->getAnimation()->stop();
        home->AnimationMovementEventListener(man, s.event, s.movement);
        // For a delay of 5 this looks at 4.95 s, where nothing may play yet, and at 5.05 s, where
        // the next movement must.
        clock_.stepSeconds(s.delay - 0.05);
        EXPECT_EQ(man->getAnimation()->getCurrentMovementID(), "");
        clock_.stepSeconds(0.1);
        EXPECT_EQ(man->getAnimation()->getCurrentMovementID(), s.next);
    }

    // Events that are not part of the cycle change nothing.
    man->getAnimation()->stop();
    // Both events name a movement of the cycle but pair it with an event it does not answer to.
    // The 6 s waited afterwards outlast the longest delay of 5.
    home->AnimationMovementEventListener(man, MovementEventType::START, "Ani_normal");
    home->AnimationMovementEventListener(man, MovementEventType::LOOP_COMPLETE, "Ani_smile");
    clock_.stepSeconds(6);
    EXPECT_EQ(man->getAnimation()->getCurrentMovementID(), "");
    EXPECT_TRUE(man->isVisible());

    // Any other movement ending is the start armature's: it hides and the button returns.
    Armature* held = home->getStartArmature();
    // Sets up by hand what a press leaves behind: the armature showing and the button hidden.
    held->setVisible(true);
    home->getStartButton()->setVisible(false);
    home->AnimationMovementEventListener(held, MovementEventType::COMPLETE, "Ani_start");
    EXPECT_FALSE(held->isVisible());
    EXPECT_TRUE(home->getStartButton()->isVisible());
}

TEST_F(HomeFormTest, Screenshot) {
    ASSERT_NE(launch(), nullptr);
    // By now both characters have walked in and begun to idle, and the banner request at 4 s is
    // still to come, so the picture is taken at a settled moment.
    clock_.stepSeconds(3.2);
    expectFullScreenShot(gl_, "home");
}
