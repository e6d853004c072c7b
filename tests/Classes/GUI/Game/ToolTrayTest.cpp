// The tray both treatment screens stand on: where its pictures go, which
// slot a touch reaches, which tool is on top, the wiggling hint, and how the
// monsters on its layout find their tools.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/Item.h"
#include "Classes/Entity/ItemList.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/ToolTray.h"
#include "Classes/Mendora.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

namespace {

using engine::Vec2;
using engine::ui::ImageView;
using Touch = engine::ui::Widget::TouchEventType;

// A screen that is nothing but a tray on a layout; the tray's own steps are opened up.
class TrayForm : public Form, public ToolTray {
public:
    TrayForm() : Form(WND_CASE) {}
    using ToolTray::hideTip;
    using ToolTray::makeCurrent;
    using ToolTray::placeTool;
    using ToolTray::showTip;
    using ToolTray::touchedTool;
    // This and setLayout fill inherited members directly, so a tray can be tested without loading
    // a layout file.
    void setTipPicture(ImageView* picture) { tipPicture = picture; }
    engine::ui::Layout* layout() const { return rootLayout; }
    void setLayout(engine::ui::Layout* layout) { rootLayout = layout; }
};

class ToolTrayTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // The base fixture may have skipped or failed; tray_ then stays null, which is why
        // TearDown checks it before use.
        if (IsSkipped() || HasFatalFailure()) return;
        tray_ = engine::RefPtr<TrayForm>::adopt(new TrayForm);
        ASSERT_TRUE(tray_->init());
        auto* layout = engine::ui::Layout::create();
        tray_->addChild(layout);
        // The tray needs its layout before any tool is placed, since place() passes it on as the
        // parent of the pictures.
        tray_->setLayout(layout);
        clock_.scene()->addChild(tray_);
        clock_.step();
    }
    void TearDown() override {
        // The tray leaves the scene and its last reference here is dropped before the base fixture
        // takes down what it stood on.
        if (tray_) tray_->removeFromParent(true);
        tray_ = nullptr;
        GameScreenTest::TearDown();
    }
    // The result is dereferenced without a check, so the type must have a record in the player's
    // item list.
    const Item& item(int type) {
        return *EntityMgr::getInstance()->getPlayer()->getItemList()->getItemByID(type);
    }
    // The touch listener does nothing: the tests call the tray's steps themselves instead of
    // sending touches through the picture.
    ItemWidget* place(int type, Vec2 at) {
        return tray_->placeTool(tray_->layout(), item(type), at, {30, 100}, MONSTER_SCENE_MAIN,
                                [](engine::Ref*, Touch) {});
    }
    // Asks the renderer which frame it shows, so it tests what is drawn and not merely which name
    // was set.
    static bool displays(ImageView* picture, const std::string& frame) {
        return picture->getRenderer()->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }

    engine::RefPtr<TrayForm> tray_;
};

TEST_F(ToolTrayTest, APlacedToolStandsOnItsPlaceRaisedByHalfItsHeightAndTaggedWithItsType) {
    ItemWidget* smoke = place(ITEM_SMOKE, {100, 40});
    ASSERT_EQ(smoke, tray_->getTool(ITEM_SMOKE));
    ASSERT_TRUE(smoke->isSetUp());
    ImageView* picture = smoke->getItemImg();
    EXPECT_EQ(picture->getParent(), tray_->layout());
    EXPECT_EQ(picture->getLocalZOrder(), 2);
    EXPECT_EQ(picture->getTag(), ITEM_SMOKE);
    EXPECT_TRUE(picture->isTouchEnabled());
    // Only x is scaled by SCALE_W; y is taken as given and raised by half the height. A picture 80
    // high placed at y 40 would thus stand at 40 + 80 / 2 = 80.
    EXPECT_EQ(picture->getPosition(), Vec2(100 * SCALE_W, 40 + picture->getContentSize().height / 2));
    // Home must be the raised and scaled position, not the place that was passed in, or a tool
    // going home would end up lower than it started.
    EXPECT_EQ(smoke->getHome(), picture->getPosition());
    EXPECT_EQ(smoke->getScene(), MONSTER_SCENE_MAIN);
}

TEST_F(ToolTrayTest, ATouchReachesOnlyTheSetUpSlotOfThePicturesTag) {
    ItemWidget* smoke = place(ITEM_SMOKE, {100, 40});
    struct Case {
        const char* what;
        int tag;
        bool reaches;
    };
    // The tag serves as a slot number, so both ends are tried: -1 lies before the first slot and
    // ITEM_TYPE_COUNT is one past the last. ITEM_SPRAY is in range, but nothing was placed there,
    // and it must give null as well.
    for (const Case& c :
         {Case{"its own slot", ITEM_SMOKE, true}, Case{"a slot never set up", ITEM_SPRAY, false},
          Case{"below the tool types", -1, false}, Case{"above the tool types", ITEM_TYPE_COUNT, false}}) {
        auto* picture = ImageView::create();
        picture->setTag(c.tag);
        EXPECT_EQ(tray_->touchedTool(picture), c.reaches ? smoke : nullptr) << c.what;
    }
    EXPECT_EQ(tray_->touchedTool(nullptr), nullptr);
}

TEST_F(ToolTrayTest, TheToolTouchedLastLiesAboveTheOthers) {
    ItemWidget* smoke = place(ITEM_SMOKE, {100, 40});
    ItemWidget* spray = place(ITEM_SPRAY, {300, 40});
    struct Step {
        ItemWidget* touch;
        int smokeZ, sprayZ;
    };
    // A resting picture has z 2 and the current one 12. Touching spray twice in a row must leave
    // it at 12, not raise it again to 22, and the return to smoke shows that spray drops back to
    // 2.
    for (const Step& s : {Step{smoke, 12, 2}, Step{spray, 2, 12}, Step{spray, 2, 12}, Step{smoke, 12, 2}}) {
        tray_->makeCurrent(*s.touch);
        EXPECT_EQ(tray_->getCurrentTool(), s.touch);
        EXPECT_EQ(smoke->getItemImg()->getLocalZOrder(), s.smokeZ);
        EXPECT_EQ(spray->getItemImg()->getLocalZOrder(), s.sprayZ);
    }
}

TEST_F(ToolTrayTest, TheHintOfTheCurrentToolWigglesUntilItIsHidden) {
    auto* tip = ImageView::create();
    tip->setVisible(false);
    tray_->layout()->addChild(tip);
    tray_->setTipPicture(tip);
    // The hint's picture comes from the current tool's Tips, so a tool has to be made current
    // before showTip.
    tray_->makeCurrent(*place(ITEM_SMOKE, {100, 40}));
    tray_->showTip();
    tray_->showTip();  // a second touch does not stack a second wiggle
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(displays(tip, item(ITEM_SMOKE).Tips));
    // Two calls to showTip, yet one running action: a stacked second wiggle would make it 2.
    EXPECT_EQ(tip->getNumberOfRunningActions(), 1u);
    clock_.stepSeconds(0.1);
    // The wiggle swings from about 3 degrees after 0.1 s to about -3 after 0.2 s; the tolerance of
    // 0.5 allows for the clock's steps not landing exactly on the turns.
    EXPECT_NEAR(tip->getRotation(), 3.0f, 0.5f);
    clock_.stepSeconds(0.1);
    EXPECT_NEAR(tip->getRotation(), -3.0f, 0.5f);
    tray_->hideTip();
    EXPECT_FALSE(tip->isVisible());
    // Hiding must also end the action, or it would go on turning an invisible picture.
    EXPECT_EQ(tip->getNumberOfRunningActions(), 0u);
}

TEST_F(ToolTrayTest, AMonsterOnTheLayoutFindsItsToolBySlot) {
    ItemWidget* cotton = place(ITEM_COTTON, {100, 40});
    rapidjson::Document record;
    record.Parse(R"({"SceneID":0,"Type":10,"ID":1,"Picture":"monster_dirt_1.png","Pos":"{0,0}","Visible":1,
                     "DoneNum":1,"Flag":0,"Rotation":0,"AniID":0,"LastOpacity":-1,"InitOpacity":100})");
    MonsterWidget* monster = MonsterWidget::create(Monster(record));
    ASSERT_NE(monster, nullptr);
    // The monster is put on the layout, not on the tray itself, so the lookup below has to climb
    // past the layout to reach the tray.
    tray_->layout()->addChild(monster);
    // TrayForm has two bases, so the cast picks its ToolSlots part, the same type of pointer that
    // above() returns.
    EXPECT_EQ(ToolSlots::above(monster), static_cast<ToolSlots*>(tray_.get()));
    EXPECT_EQ(tray_->slotOf(cotton), ITEM_COTTON);
    // Built but never placed in the tray, so it has no slot, and -1 is the answer for that.
    ItemWidget stranger;
    EXPECT_EQ(tray_->slotOf(&stranger), -1);
    EXPECT_EQ(tray_->typeInSlot(ITEM_COTTON), ITEM_COTTON);
    // Slots that are no tool type are empty: nothing to call.
    tray_->endTarget(-1);
    // One past the last slot: the call must do nothing, so the monster is still on the layout
    // afterwards.
    tray_->removeMonster(ITEM_TYPE_COUNT, monster);
    EXPECT_EQ(monster->getParent(), tray_->layout());
    monster->removeFromParent();
    // Off the layout the monster has no parent left to climb, and the lookup must end in null.
    EXPECT_EQ(ToolSlots::above(monster), nullptr);
}

}  // namespace
