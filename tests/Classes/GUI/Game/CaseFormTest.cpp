/*
 * Opens the case card for two roles in turn and follows it from its opening sound through the
 * slide to its closing. The role has to be started before the card is made, because the picture is
 * compared with the one the current role names. Time moves only when the test steps the clock, so
 * the panel can be caught both before and after its slide.
 */
#include <gtest/gtest.h>

#include "Classes/GUI/Game/CaseForm.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

class CaseFormTest : public TreatmentTest {};

TEST_F(CaseFormTest, ShowsTheRolesCaseSlidingInAndClosesToTheTreatment) {
    for (int role : {ROLE_BOY, ROLE_WOMAN}) {
        SCOPED_TRACE(role);
        startGame(role);
        trace_.clear();
        auto* card = new CaseForm();
        ASSERT_TRUE(card->init());
        card->autorelease();
        clock_.scene()->addChild(card);
        EXPECT_EQ(effects("button.ogg"), 1);
        // Emptied again so that the sound of the close button is counted from zero.
        trace_.clear();

        engine::ui::Widget* panel = engine::ui::Helper::seekWidgetByName(card->getRootLayout(), "Image_bg");
        auto* picture =
            dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(panel, "Image_Case"));
        ASSERT_NE(picture, nullptr);
        engine::SpriteFrame* expected =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(this->role()->CaseImg);
        ASSERT_NE(expected, nullptr) << this->role()->CaseImg;
        EXPECT_TRUE(picture->getRenderer()->isFrameDisplayed(expected));

        EXPECT_GT(panel->getPositionY(), 960) << "starts above the top edge";
        // Long enough for the slide to finish, so the position can be compared exactly.
        clock_.stepSeconds(0.55);
        EXPECT_FLOAT_EQ(panel->getPositionY(), 500) << "and lands on its layout place";

        engine::ui::Widget* close = engine::ui::Helper::seekWidgetByName(panel, "Button_close");
        ASSERT_NE(close, nullptr);
        engine::Vec2 at = close->convertToWorldSpaceAR(engine::Vec2(0, 0));
        engine::EventDispatcher::getInstance()->dispatchTouchBegan(1, at);
        // The sound comes when the finger goes down, before the lift that closes the card.
        EXPECT_EQ(effects("button.ogg"), 1);
        engine::EventDispatcher::getInstance()->dispatchTouchEnded(1, at);
        clock_.step();
        EXPECT_EQ(UIManager::getInstance()->findForm(WND_CASE), nullptr);
    }
}
