// The reward-video offer without a host: it grows in, pulses its button,
// never shows the rate panel, and with no video ready says so and closes,
// leaving the choice locked.
#include <gtest/gtest.h>

#include "Classes/GUI/Game/BandAidForm.h"
#include "Classes/GUI/Game/VideoForm.h"
#include "Classes/LumJni.h"
#include "GameScreenTestEnv.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

class VideoFormTest : public GameScreenTest {
protected:
    // The band-aid chooser with the offer of its locked tile 5 open.
    VideoForm* offerOverChooser() {
        chooser_ = show(UIFactory::getInstance()->showBandAidForm());
        if (!chooser_) return nullptr;
        tap(chooser_->getChoiceButton(5));
        auto* offer = dynamic_cast<VideoForm*>(openForm(WND_VIDEO));
        clock_.stepSeconds(0.3);
        trace_.clear();
        return offer;
    }

    BandAidForm* chooser_ = nullptr;
};

TEST_F(VideoFormTest, ThePanelGrowsInAndTheVideoButtonPulsesWhileTheRatePanelStaysHidden) {
    computeDesignSize(640, 1136);  // a taller screen: the panel's height is scaled
    auto* offer = show(UIFactory::getInstance()->showVideoForm());
    ASSERT_NE(offer, nullptr);
    engine::ui::ImageView* panel = offer->getBgImage();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 480 * SCALE_H);
    EXPECT_LT(panel->getScaleX(), 0.5f);
    clock_.stepSeconds(0.3);
    EXPECT_NEAR(panel->getScaleX(), 1.0f, 1e-3);

    auto* video = dynamic_cast<engine::ui::Button*>(widget(offer, "Button_video"));
    ASSERT_NE(video, nullptr);
    float smallest = 2;
    float largest = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        clock_.step();
        smallest = std::min(smallest, video->getScaleX());
        largest = std::max(largest, video->getScaleX());
        EXPECT_FALSE(widget(offer, "Panel_rate")->isVisible());
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_NEAR(smallest, 0.9f, 0.01f);
    EXPECT_TRUE(widget(offer, "Panel_video")->isVisible());
}

TEST_F(VideoFormTest, WithNoVideoReadyItSaysSoClosesAndTheTileStaysLocked) {
    VideoForm* offer = offerOverChooser();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(player()->popAdPending);
    tap(widget(offer, "Button_video"));
    EXPECT_TRUE(traced("host canPlayVideo ()Z missing -> false"));
    EXPECT_EQ(tracedWithPrefix("host playRewardVideo"), 0);
    EXPECT_FALSE(player()->popAdPending);
    EXPECT_EQ(openForm(WND_VIDEO), nullptr);
    EXPECT_NE(openForm(WND_MESSAGEBOX), nullptr) << "the \"no video\" message";
    EXPECT_EQ(openForm(WND_BANDAID), chooser_);
    EXPECT_EQ(chooser_->getPendingVideoIndex(), -1);
    EXPECT_EQ(effects("button.ogg"), 1);

    LumJni::onFinishWatchView();
    EXPECT_TRUE(player()->getIsVideoBand(5));
    EXPECT_TRUE(chooser_->getVideoIcon(5)->isVisible());
}

TEST_F(VideoFormTest, TheCloseButtonOnlyClosesTheOffer) {
    VideoForm* offer = offerOverChooser();
    ASSERT_NE(offer, nullptr);
    tap(widget(offer, "Button_close"));
    EXPECT_EQ(openForm(WND_VIDEO), nullptr);
    EXPECT_EQ(openForm(WND_BANDAID), chooser_);
    EXPECT_EQ(openForm(WND_MESSAGEBOX), nullptr);
    EXPECT_EQ(tracedWithPrefix("host "), 0);
    EXPECT_TRUE(player()->popAdPending);
    EXPECT_TRUE(player()->getIsVideoBand(5));
    // The chooser takes taps again: the same tile offers the video anew.
    tap(chooser_->getChoiceButton(5));
    EXPECT_NE(openForm(WND_VIDEO), nullptr);
}
