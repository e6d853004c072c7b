// The five nine-tile choosers on the built content: free tiles pick, locked
// ones offer a video, and only a video the offer started unlocks its tile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "Classes/GUI/Game/AdornForm.h"
#include "Classes/GUI/Game/BandAidForm.h"
#include "Classes/GUI/Game/BrushForm.h"
#include "Classes/GUI/Game/ChooserForm.h"
#include "Classes/GUI/Game/PictureForm.h"
#include "Classes/GUI/Game/ShaBuForm.h"
#include "Classes/GUI/Game/VideoForm.h"
#include "Classes/LumJni.h"
#include "Classes/Notifications.h"
#include "GameScreenTestEnv.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "support/LogCapture.h"

using engine::ui::Widget;

namespace {

// What tells the choosers apart, as a player and the screens around see it.
struct Kind {
    const char* name;
    WINDOW_ID id;
    std::function<ChooserForm*()> show;
    const char* pickNotice;
    const char* afterPickNotice;  // after the chooser has closed, or null
    const char* closeNotice;      // or null
    bool (Player::*locked)(int) const;
    int Player::*index;
    bool chooseOnTap;  // the index is written by a tap on a locked tile too
    bool tapSound;
    bool cornerIcon;  // the tilted sign on the tile's corner
};

const Kind kKinds[] = {
    {"BandAidForm", WND_BANDAID, [] { return UIFactory::getInstance()->showBandAidForm(); },
     notify::kSetBandAidImg, nullptr, notify::kItemMoveUP, &Player::getIsVideoBand, &Player::bandAidIndex,
     true, true, true},
    {"ShaBuForm", WND_SHABU, [] { return UIFactory::getInstance()->showShaBuForm(); }, notify::kSetShaBuImg,
     nullptr, notify::kItemMoveUP, &Player::getIsVideoShabu, &Player::shaBuIndex, true, true, false},
    {"BrushForm", WND_BRUSH, [] { return UIFactory::getInstance()->showBrushForm(); }, notify::kSetBrushColor,
     nullptr, nullptr, &Player::getIsVideoBrush, &Player::brushIndex, false, false, false},
    {"PictureForm", WND_PICTURE, [] { return UIFactory::getInstance()->showPictureForm(); },
     notify::kSetPictureImg, nullptr, notify::kSetDrawFormBtnVisible, &Player::getIsVideoPicture,
     &Player::pictureIndex, true, true, false},
    {"AdornForm", WND_ADORN, [] { return UIFactory::getInstance()->showAdornForm(); }, notify::kSetAdornImg,
     notify::kSetDrawFormBtnVisible, notify::kSetDrawFormBtnVisible, &Player::getIsVideoAdorn,
     &Player::adornIndex, true, true, false},
};

}  // namespace

class ChooserFormTest : public GameScreenTest {
protected:
    ChooserForm* open(const Kind& kind) {
        auto* form = show(kind.show());
        trace_.clear();
        return form;
    }
    VideoForm* offer() const { return dynamic_cast<VideoForm*>(openForm(WND_VIDEO)); }
    /// What the offer does around the host's video: it tells the chooser,
    /// then the host reports the video watched (at once, as the desktop does).
    static void watchVideoFromOffer(ChooserForm* form) {
        form->onOfferVideoStarting();
        LumJni::onFinishWatchView();
    }
    /// A report from the host that no video of this run asked for.
    static void strayReport() { LumJni::onFinishWatchView(); }
    static bool sparkles(engine::Node* node) {
        for (const auto& child : node->getChildren())
            if (dynamic_cast<engine::ParticleSystemQuad*>(child.get())) return true;
        return false;
    }
    static bool iconShown(ChooserForm* form, int k) {
        Widget* icon = form->getVideoIcon(k);
        return icon && icon->isVisible();
    }
};

TEST_F(ChooserFormTest, NineTilesWithTheVideoSignOnExactlyTheLockedOnes) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        player()->setIsVideoAdorn(4, false);  // one unlocked earlier in the run
        ChooserForm* form = open(kind);
        ASSERT_NE(form, nullptr);
        for (int k = 0; k < ChooserForm::kTileCount; ++k) {
            SCOPED_TRACE(k);
            engine::ui::Button* tile = form->getChoiceButton(k);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->getTag(), k);
            Widget* icon = form->getVideoIcon(k);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->isVisible(), (player()->*kind.locked)(k));
            EXPECT_EQ(icon->getLocalZOrder(), 10);
            const engine::Size size = tile->getContentSize();
            if (kind.cornerIcon) {
                EXPECT_FLOAT_EQ(icon->getRotation(), 41);
                EXPECT_EQ(icon->getPosition(), engine::Vec2(size.width, 0.2f * size.height));
            } else {
                EXPECT_FLOAT_EQ(icon->getRotation(), 0);
                EXPECT_EQ(icon->getPosition(), engine::Vec2(0.5f * size.width + 40, 0.5f * size.height - 50));
            }
        }
        form->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(ChooserFormTest, AFreeTileIsChosenToldAndTheChooserCloses) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ChooserForm* form = open(kind);
        ASSERT_NE(form, nullptr);
        tap(form->getChoiceButton(2));
        EXPECT_EQ(player()->*kind.index, 2);
        EXPECT_EQ(openForm(kind.id), nullptr);
        EXPECT_EQ(effects("button.ogg"), kind.tapSound ? 1 : 0);
        std::vector<std::string> order{"notify " + std::string(kind.pickNotice) + " null",
                                       "form-close " + std::to_string(kind.id) + " " + kind.name};
        if (kind.afterPickNotice) order.push_back("notify " + std::string(kind.afterPickNotice) + " null");
        std::vector<std::string> seen;
        for (const auto& line : trace_)
            if (line.rfind("notify ", 0) == 0 || line.rfind("form-", 0) == 0) seen.push_back(line);
        EXPECT_EQ(seen, order);
        player()->*kind.index = 0;
    }
}

TEST_F(ChooserFormTest, ALockedTileOpensTheOfferAboveTheChooserAndPicksNothing) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ChooserForm* form = open(kind);
        ASSERT_NE(form, nullptr);
        tap(form->getChoiceButton(5));
        ASSERT_NE(offer(), nullptr);
        EXPECT_EQ(offer()->getParent(), form);
        EXPECT_EQ(offer()->getLocalZOrder(), 100);
        EXPECT_TRUE(traced("form-open 18 VideoForm"));
        EXPECT_EQ(openForm(kind.id), form);
        EXPECT_EQ(notices(kind.pickNotice), 0);
        // A pending index lives on the player only for the choosers that say so.
        EXPECT_EQ(player()->*kind.index, kind.chooseOnTap ? 5 : 0);
        EXPECT_EQ(form->getPendingVideoIndex(), -1) << "no video was started yet";

        // The chooser closing takes the offer with it.
        form->removeFromParent(true);
        clock_.step();
        EXPECT_EQ(offer(), nullptr);
        player()->*kind.index = 0;
    }
}

TEST_F(ChooserFormTest, OnlyAVideoTheOfferStartedUnlocksItsTileAndOnlyOnce) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ChooserForm* form = open(kind);
        ASSERT_NE(form, nullptr);

        // A report with no video started, even while the offer is open: nothing.
        strayReport();
        tap(form->getChoiceButton(5));
        ASSERT_NE(offer(), nullptr);
        strayReport();
        EXPECT_TRUE((player()->*kind.locked)(5));
        EXPECT_TRUE(iconShown(form, 5));

        // The video the offer started for tile 5, watched.
        watchVideoFromOffer(form);
        EXPECT_FALSE((player()->*kind.locked)(5));
        EXPECT_TRUE(sparkles(form->getVideoIcon(5)));
        EXPECT_TRUE(iconShown(form, 5)) << "the sign goes after half a second";
        offer()->removeFromParent(true);
        clock_.stepSeconds(0.45);
        EXPECT_TRUE(iconShown(form, 5));
        clock_.stepSeconds(0.1);
        EXPECT_FALSE(iconShown(form, 5));

        // A repeated report finds nothing pending: the other tiles stay locked.
        tap(form->getChoiceButton(6));
        ASSERT_NE(offer(), nullptr);
        strayReport();
        for (int k = 3; k < ChooserForm::kTileCount; ++k) EXPECT_EQ((player()->*kind.locked)(k), k != 5) << k;
        offer()->removeFromParent(true);
        clock_.step();

        // The unlocked tile now picks.
        trace_.clear();
        tap(form->getChoiceButton(5));
        EXPECT_EQ(notices(kind.pickNotice), 1);
        EXPECT_EQ(player()->*kind.index, 5);
        EXPECT_EQ(openForm(kind.id), nullptr);
        player()->*kind.index = 0;
    }
}

TEST_F(ChooserFormTest, AnOfferClosedWithoutAVideoForgetsTheOneThatNeverReportedBack) {
    ChooserForm* form = open(kKinds[0]);
    ASSERT_NE(form, nullptr);
    // A video started for tile 4 that the host never reports...
    tap(form->getChoiceButton(4));
    ASSERT_NE(offer(), nullptr);
    form->onOfferVideoStarting();
    offer()->removeFromParent(true);
    clock_.step();
    EXPECT_EQ(form->getPendingVideoIndex(), 4);
    // ...then the child tries tile 7 and closes that offer.
    tap(form->getChoiceButton(7));
    ASSERT_NE(offer(), nullptr);
    clock_.stepSeconds(0.3);  // the offer grows in
    tap(widget(offer(), "Button_close"));
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(form->getPendingVideoIndex(), -1);
    strayReport();
    EXPECT_TRUE(player()->getIsVideoBand(4));
    EXPECT_TRUE(player()->getIsVideoBand(7));
}

TEST_F(ChooserFormTest, AnUnlockBelongsToItsChooserAndLastsTheRun) {
    ChooserForm* bandAid = open(kKinds[0]);
    ASSERT_NE(bandAid, nullptr);
    tap(bandAid->getChoiceButton(5));
    watchVideoFromOffer(bandAid);
    bandAid->removeFromParent(true);
    clock_.step();

    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ChooserForm* form = open(kind);
        ASSERT_NE(form, nullptr);
        bool isBandAid = kind.id == WND_BANDAID;
        EXPECT_EQ(iconShown(form, 5), !isBandAid);
        // A report reaching a chooser opened later unlocks nothing there.
        strayReport();
        EXPECT_EQ((player()->*kind.locked)(5), !isBandAid);
        form->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(ChooserFormTest, TheCloseButtonCancelsAndTellsWhoListens) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ChooserForm* form = open(kind);
        ASSERT_NE(form, nullptr);
        player()->*kind.index = 1;
        tap(form->getChoiceButton(6));
        offer()->removeFromParent(true);
        clock_.step();
        trace_.clear();
        tap(widget(form, "Button_close"));
        EXPECT_EQ(openForm(kind.id), nullptr);
        EXPECT_EQ(notices(kind.pickNotice), 0);
        if (kind.closeNotice) {
            EXPECT_EQ(notices(kind.closeNotice), 1);
        }
        EXPECT_EQ(tracedWithPrefix("notify "), kind.closeNotice ? 1 : 0);
        // A locked tap leaves its index behind where the chooser writes it at
        // the tap; the brush keeps its colour.
        EXPECT_EQ(player()->*kind.index, kind.chooseOnTap ? 6 : 1);
        player()->*kind.index = 0;
    }
}

TEST_F(ChooserFormTest, TilesWithoutAUsableTagAreLeftOutWithALogLine) {
    // The adornment layout with a tile tagged 12, one tagged -1 and one that
    // repeats tile 1's tag.
    std::ifstream in(engine::FileUtils::getInstance()->fullPathForFilename("UI_Adorn.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string layout = text.str();
    for (auto [name, tag] : {std::pair{"Button_03", "12"}, {"Button_05", "-1"}, {"Button_07", "0"}}) {
        std::regex tile("\"name\": \"" + std::string(name) + "\", \"tag\": (-?\\d+)");
        std::smatch found;
        ASSERT_TRUE(std::regex_search(layout, found, tile)) << name;
        layout.replace(static_cast<size_t>(found.position(1)), static_cast<size_t>(found.length(1)), tag);
    }
    overrideFile("UI_Adorn.json", layout);

    engine::testing::LogCapture log;
    ChooserForm* form = open(kKinds[4]);
    ASSERT_NE(form, nullptr) << log.all();
    for (const char* name :
         {"\"Button_03\" has the tag 12", "\"Button_05\" has the tag -1", "\"Button_07\" has the tag 0"})
        EXPECT_TRUE(log.has({"UI_Adorn.json", name})) << log.all();
    EXPECT_EQ(form->getChoiceButton(2), nullptr);
    EXPECT_EQ(form->getChoiceButton(4), nullptr);
    EXPECT_EQ(form->getChoiceButton(0), widget(form, "Button_01"));

    // A left-out tile does nothing, the others still work.
    tap(widget(form, "Button_05"));
    tap(widget(form, "Button_07"));
    EXPECT_EQ(openForm(WND_ADORN), form);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(tracedWithPrefix("notify "), 0);
    tap(form->getChoiceButton(1));
    EXPECT_EQ(player()->adornIndex, 1);
    EXPECT_EQ(openForm(WND_ADORN), nullptr);
}

TEST_F(ChooserFormTest, OnATallScreenTheChooserStillTakesEveryTouchAboveIt) {
    clock_.director()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    computeDesignSize(640, 1136);
    // What lies under the chooser: here a widget as big as the screen.
    auto* below = engine::ui::Widget::create();
    below->ignoreContentAdaptWithSize(false);
    below->setContentSize(engine::Size(640, 1136));
    below->setAnchorPoint(engine::Vec2(0, 0));
    below->setTouchEnabled(true);
    int reached = 0;
    below->addTouchEventListener([&reached](engine::Ref*, Widget::TouchEventType) { ++reached; });
    clock_.scene()->addChild(below, -1);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ChooserForm* form = open(kind);
        ASSERT_NE(form, nullptr);
        for (float y : {1000.0f, 1120.0f}) {
            engine::EventDispatcher::getInstance()->dispatchTouchBegan(1, engine::Vec2(320, y));
            engine::EventDispatcher::getInstance()->dispatchTouchEnded(1, engine::Vec2(320, y));
        }
        EXPECT_EQ(reached, 0);
        form->removeFromParent(true);
        clock_.step();
    }
}
