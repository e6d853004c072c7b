// The choosers' reward video through a real host: the desktop host reports
// the video watched inside playRewardVideo, the recording host later or not
// at all; and the well-done screen making room for a native ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Classes/GUI/Game/BandAidForm.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"
#include "Classes/GUI/Game/PictureForm.h"
#include "Classes/GUI/Game/WellDoneForm.h"
#include "Classes/LumJni.h"
#include "RecordingHost.h"
#include "engine/ui/Button.h"

using jnitest::inChildProcess;
using jnitest::RecordingHost;

// Shared steps for tests that win a tile by video. Each test body loads its host inside a child
// process, so the host and the game state it changes are gone before the next test.
class RewardVideoHostTest : public GameScreenTest {
protected:
    // The chooser with the offer of its locked tile 5 grown in.
    void openOffer(ChooserForm* chooser) {
        ASSERT_NE(chooser, nullptr);
        tap(chooser->getChoiceButton(5));
        ASSERT_NE(openForm(WND_VIDEO), nullptr);
        // Lets the offer finish growing before its button is tapped. The trace is then emptied, so
        // later checks see only what the video button causes.
        clock_.stepSeconds(0.3);
        trace_.clear();
    }
    void pressVideoButton() { tap(widget(openForm(WND_VIDEO), "Button_video")); }
};

TEST_F(RewardVideoHostTest, TheDesktopHostsInstantReportUnlocksTheTileTheOfferWasFor) {
    inChildProcess([this] {
        ASSERT_TRUE(LumJni::loadHost(MENDORA_HOST_JAR, dataDir_.string()));
        auto* chooser = show(UIFactory::getInstance()->showBandAidForm());
        openOffer(chooser);
        pressVideoButton();
        EXPECT_TRUE(traced("host canPlayVideo ()Z found -> true"));
        EXPECT_TRUE(traced("host playRewardVideo ()V found"));
        // No time is stepped between the tap and these checks: the report arrives inside the play
        // call, so the offer is already closed and the director running again.
        EXPECT_EQ(openForm(WND_VIDEO), nullptr);
        EXPECT_TRUE(clock_.director()->isAnimationRunning());
        EXPECT_FALSE(player()->getIsVideoBand(5));
        // The neighbouring tile stays locked, which shows that the report opens one tile and not
        // the whole row.
        EXPECT_TRUE(player()->getIsVideoBand(6));
        EXPECT_TRUE(player()->popAdPending) << "only a missing video clears it";
        // The unlock is immediate in the player's data, but the tile's video icon is only expected
        // to be gone after this time.
        clock_.stepSeconds(0.6);
        EXPECT_FALSE(chooser->getVideoIcon(5)->isVisible());

        trace_.clear();
        // The same tap that brought up the offer now picks the band-aid: one notice, index 5
        // stored and the chooser closed.
        tap(chooser->getChoiceButton(5));
        EXPECT_EQ(notices("SetBandAidImg"), 1);
        EXPECT_EQ(player()->bandAidIndex, 5);
        EXPECT_EQ(openForm(WND_BANDAID), nullptr);
    });
}

TEST_F(RewardVideoHostTest, AVideoReportedLaterUnlocksItsTileOnceAndAnUnfinishedOneNothing) {
    inChildProcess([this] {
        ASSERT_TRUE(LumJni::loadHost(MENDORA_TEST_HOST_RECORDING, dataDir_.string()));
        // The host has to say a video is ready, or the offer would not get as far as playing one.
        RecordingHost::setAnswer("canPlayVideo", true);
        auto* chooser = show(UIFactory::getInstance()->showPictureForm());
        openOffer(chooser);
        pressVideoButton();
        // The video plays: the game waits, the tile is still locked.
        EXPECT_FALSE(clock_.director()->isAnimationRunning());
        EXPECT_TRUE(player()->getIsVideoPicture(5));
        // The chooser remembers which tile the video is for, because the report itself carries no
        // index.
        EXPECT_EQ(chooser->getPendingVideoIndex(), 5);

        LumJni::onFinishWatchView();
        EXPECT_FALSE(player()->getIsVideoPicture(5));
        LumJni::onFinishWatchView();  // a repeated report
        // Checked after the second report: of the tiles from 3 up, 5 alone is open, so the repeat
        // neither locked it again nor opened another.
        for (int k = 3; k < ChooserForm::kTileCount; ++k)
            EXPECT_EQ(player()->getIsVideoPicture(k), k != 5) << k;

        // A video the child left before its end never reports: nothing unlocks,
        // and the chooser closing forgets it.
        tap(chooser->getChoiceButton(7));
        clock_.stepSeconds(0.3);
        pressVideoButton();
        // Stands in for the return to the game without a report: the director runs again while
        // tile 7 is still pending.
        clock_.director()->startAnimation();
        EXPECT_EQ(chooser->getPendingVideoIndex(), 7);
        tap(widget(chooser, "Button_close"));
        EXPECT_EQ(openForm(WND_PICTURE), nullptr);
        // A report that comes after the chooser has closed finds no tile waiting, so 7 stays
        // locked.
        LumJni::onFinishWatchView();
        EXPECT_TRUE(player()->getIsVideoPicture(7));
    });
}

TEST_F(RewardVideoHostTest, TheWellDonePanelMovesUpForANativeAdThatComesWithPopUps) {
    inChildProcess([this] {
        ASSERT_TRUE(LumJni::loadHost(MENDORA_TEST_HOST_RECORDING, dataDir_.string()));
        struct Case {
            bool loaded;
            bool withPop;
            bool shown;
        } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
        computeDesignSize(640, 1136);
        for (const Case& c : cases) {
            // Names the failing case by its two flags, such as "10" for an ad that is loaded but
            // does not come with pop-ups.
            SCOPED_TRACE(std::to_string(c.loaded) + std::to_string(c.withPop));
            RecordingHost::setAnswer("isNativeLoaded", c.loaded);
            RecordingHost::setAnswer("isNativeWithPop", c.withPop);
            // Empties the record, so the count below covers this screen alone and not the case
            // before it.
            RecordingHost::takeCalls();
            auto* form = show(UIFactory::getInstance()->showWellDoneForm());
            ASSERT_NE(form, nullptr);
            engine::ui::Widget* panel = form->getPanel();
            // Half the window plus half the panel: with a window 1136 high and a panel 400 high,
            // 568 + 200 = 768. Without an ad the panel stays at its scaled height of 500.
            float up = 0.5f * clock_.director()->getWinSize().height + 0.5f * panel->getContentSize().height;
            EXPECT_FLOAT_EQ(panel->getPositionY(), c.shown ? up : 500 * SCALE_H);
            std::vector<std::string> calls = RecordingHost::takeCalls();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "showNativeAd"), c.shown ? 1 : 0);
            // Each case builds its own form, so this one is removed and a frame is run before the
            // answers change.
            form->removeFromParent(true);
            clock_.step();
        }
    });
}
