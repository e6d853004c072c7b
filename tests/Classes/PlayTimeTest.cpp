/*
 * Checks the daily play allowance through the running screens, using two separate times. The
 * fixture's now_ decides which day it is, while stepping clock_ runs the frames whose seconds are
 * counted as play. Tests save an allowance with a chosen remainder, change scene and look for the
 * rest form, which waits while a game is under way. It leaves on a new day or once the gate is
 * answered.
 */
#include <gtest/gtest.h>

#include "Classes/GUI/GateAnswer.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "Classes/PlayTime.h"
#include "Classes/SaveManage.h"
#include "engine/ui/Helper.h"

class PlayTimeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        // The lambda captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        PlayTime::setClock([this] { return now_; });
    }
    void TearDown() override {
        PlayTime::setClock(nullptr);
        ScreenTest::TearDown();
    }
    // Today's allowance of `minutes`, `left` seconds of it not played yet.
    void allow(int minutes, int left) {
        PlayTime::setMinutes(minutes);
        // The saved day must match today's for the seconds to count. At the starting now_ the
        // division drops the ten hours and gives 20000; allow(15, 5) then stores 15 * 60 - 5 = 895
        // seconds.
        SaveManage::getInstance()->setIntSave(SAVE_PLAY_DAY, static_cast<int>(now_ / 86400));
        SaveManage::getInstance()->setIntSave(SAVE_PLAY_SECONDS, minutes * 60 - left);
    }
    static bool resting() { return UIManager::getInstance()->findForm(WND_REST) != nullptr; }
    void goTo(ESceneID id) {
        Mendora::getInstance()->onStatusChanged(id);
        clock_.stepSeconds(0.5);
    }

    int64_t now_ = int64_t{20000} * 86400 + 10 * 3600;  // 10 a.m. on some day
};

TEST_F(PlayTimeTest, ThePatientUnderWayIsFinishedThenTheChildRestsUntilTheNextDay) {
    launchToHome();
    allow(15, 5);
    goTo(SCENE_GAME);
    // Thirty seconds run well past the five left, though now_ stands still.
    clock_.stepSeconds(30);
    EXPECT_TRUE(PlayTime::isTimeUp());
    EXPECT_FALSE(resting()) << "the treatment goes on to its end";

    goTo(SCENE_SELECT);  // the patient is done: back at the selection
    clock_.stepSeconds(1.5);
    ASSERT_TRUE(resting());
    // Taps on the game beneath go nowhere; a quick tap on the corner opens nothing.
    tap(engine::Vec2(320, 480));
    tap(engine::ui::Helper::seekWidgetByName(UIManager::getInstance()->findForm(WND_REST),
                                             "Button_grownups"));
    clock_.stepSeconds(3);
    EXPECT_TRUE(resting());
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_GATE), nullptr);

    // Only the day moves on, from 20000 to 20001; the saved seconds are left alone.
    now_ += 86400;  // the next morning
    clock_.stepSeconds(1.5);
    EXPECT_FALSE(resting());
    EXPECT_FALSE(PlayTime::isTimeUp());
    // The seconds stepped since the change may already count, so a small number is accepted
    // instead of zero.
    EXPECT_LT(PlayTime::getSecondsToday(), 5) << "a new day counts from nothing";
}

TEST_F(PlayTimeTest, AGrownUpPassingTheGateLetsThePlayGoOn) {
    launchToHome();
    // With nothing left, 1800 seconds are stored and the rest is due at once.
    allow(30, 0);
    goTo(SCENE_HOME);
    clock_.stepSeconds(1.5);
    ASSERT_TRUE(resting());
    auto* corner =
        engine::ui::Helper::seekWidgetByName(UIManager::getInstance()->findForm(WND_REST), "Button_grownups");
    ASSERT_NE(corner, nullptr);
    down(corner->convertToWorldSpaceAR(engine::Vec2(0, 0)));
    // The corner is held for 2.2 seconds, since a quick tap does not open the gate.
    clock_.stepSeconds(2.2);
    up(corner->convertToWorldSpaceAR(engine::Vec2(0, 0)));
    ASSERT_TRUE(answerGate());
    EXPECT_FALSE(resting());
    clock_.stepSeconds(5);
    EXPECT_FALSE(resting());
    EXPECT_GE(PlayTime::getSecondsToday(), 4);
}

TEST_F(PlayTimeTest, OffByDefaultAndOnlyTheOfferedAllowancesAreTaken) {
    EXPECT_EQ(PlayTime::getMinutes(), 0);
    for (int minutes : {15, 30, 45, 0}) {
        PlayTime::setMinutes(minutes);
        EXPECT_EQ(PlayTime::getMinutes(), minutes);
    }
    for (int odd : {-15, 1, 60, 1000}) {
        PlayTime::setMinutes(odd);
        EXPECT_EQ(PlayTime::getMinutes(), 0) << odd;
    }
    // The last refused value left the allowance at 0, so the game launches with the reminder off.
    launchToHome();
    goTo(SCENE_HOME);
    clock_.stepSeconds(5);
    EXPECT_FALSE(resting());
    EXPECT_EQ(PlayTime::getSecondsToday(), 0) << "nothing counted while the reminder is off";
}
