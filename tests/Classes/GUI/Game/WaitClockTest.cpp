/*
 * Opens the treatment screen for each role from ROLE_BOY up to ROLE_COUNT and each cover tool,
 * starts the wait that follows the cover, and checks where the clock then stands. A round touches
 * and releases the tool, posts the notification its chooser would send, and lets half a second
 * pass before measuring. The fixture sets the design size from the test's window shape beforehand,
 * so the measurements are in design units. Rounds share one running scene, so each empties it
 * before the next begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Entity/Role.h"
#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "Classes/Notifications.h"
#include "engine/armature/Armature.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

using TouchType = engine::ui::Widget::TouchEventType;

namespace {

const ScreenShape kShapes[] = {{640, 960}, {768, 1024}, {1080, 2400}, {1536, 2048}};

// The covers that make the child wait, and what their chooser posts.
struct Cover {
    int tool;
    const char* picked;
};
const Cover kCovers[] = {{ITEM_BANDAID, notify::kSetBandAidImg},
                         {ITEM_GAUZE, notify::kSetShaBuImg},
                         {ITEM_GAUZE_SCRAPE, notify::kSetShaBuImg},
                         {ITEM_GAUZE_SCRATCH, notify::kSetShaBuImg}};

// Treats the node's position as its centre and ignores its scale. A node of 100 x 40 at (200, 300)
// gives x from 150 to 250 and y from 280 to 320.
engine::Rect boxOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    const engine::Vec2& at = node->getPosition();
    return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
}

}  // namespace

class WaitClockTest : public ShapedTreatmentTest {};

TEST_P(WaitClockTest, TheClockStandsBesideThePatientsHeadOnTheWindow) {
    int waits = 0;
    for (int roleId = ROLE_BOY; roleId < ROLE_COUNT; ++roleId) {
        for (const Cover& cover : kCovers) {
            SCOPED_TRACE("role " + std::to_string(roleId) + " tool " + std::to_string(cover.tool));
            GameForm* form = openGame(roleId);
            ASSERT_NE(form, nullptr);
            ItemWidget* tool = form->getTool(cover.tool);
            if (!tool || !tool->getItemImg()) {
                // openGame has already put a form on the scene, so a skipped pair has to clean up
                // as well.
                clock_.director()->getRunningScene()->removeAllChildrenWithCleanup(true);
                clock_.step();
                continue;
            }
            form->onItemImgTouch(tool->getItemImg(), TouchType::BEGAN);
            form->onItemImgTouch(tool->getItemImg(), TouchType::ENDED);
            engine::NotificationCenter::getInstance()->postNotification(cover.picked, nullptr);
            clock_.stepSeconds(0.5);
            ASSERT_NE(form->getClock(), nullptr);
            ASSERT_TRUE(form->getClock()->isVisible());
            ++waits;

            const engine::Rect face = form->getPatient()->getFaceBox();
            ASSERT_GT(face.size.width, 0.0f);
            const engine::Rect clock = boxOf(form->getClock());
            EXPECT_FALSE(clock.intersectsRect(face)) << "clock " << clock.getMinX() << ".." << clock.getMaxX()
                                                     << " face " << face.getMinX() << ".." << face.getMaxX();
            const engine::Size& window = form->getContentSize();
            EXPECT_GE(clock.getMinX(), 0.0f);
            EXPECT_LE(clock.getMaxX(), window.width);
            EXPECT_GE(clock.getMinY(), 0.0f);
            EXPECT_LE(clock.getMaxY(), window.height);

            clock_.director()->getRunningScene()->removeAllChildrenWithCleanup(true);
            clock_.step();
        }
    }
    // Pairs without the tool are skipped silently, so this count keeps the test from passing
    // without having measured a single clock.
    EXPECT_GT(waits, 0) << "no patient has a cover to wait for";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WaitClockTest, ::testing::ValuesIn(kShapes), shapeName);
