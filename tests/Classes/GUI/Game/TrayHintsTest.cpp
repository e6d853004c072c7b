// The hints a child who cannot read relies on: every tool touched before the
// tool it needs shows an arrow on that tool, and the arrow lies on the
// window, for every patient and every screen shape, the needed tool on the
// same tray page or on the other one.
#include <gtest/gtest.h>

#include <string>

#include "Classes/Entity/Role.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "engine/core/Director.h"
#include "engine/ui/ImageView.h"

using engine::Vec2;
using TouchType = Form::TouchType;

namespace {

const ScreenShape kShapes[] = {{640, 960}, {768, 1024}, {1080, 2400}};

// The tools that wait for another, and the one each waits for.
struct Need {
    EGameItemType tool;
    EGameItemType needed;
};
const Need kNeeds[] = {{ITEM_WIPE, ITEM_SHOWER},
                       {ITEM_GAUZE_SCRAPE, ITEM_POTION},
                       {ITEM_GAUZE_SCRATCH, ITEM_COTTON},
                       {ITEM_OINTMENT, ITEM_MICROSCOPE}};

bool onTray(const Role* role, int type) {
    for (int id : role->ItemID)
        if (id == type) return true;
    return false;
}

}  // namespace

class TrayHintsTest : public ShapedTreatmentTest {
protected:
    // The arrow is shown and its four corners lie on the window.
    static ::testing::AssertionResult arrowOnWindow(const ItemWidget* tool) {
        engine::ui::ImageView* arrow = tool->getArrow();
        if (!arrow || !arrow->isVisible() || !tool->getItemImg()->isVisible())
            return ::testing::AssertionFailure() << "no arrow shown on tool " << tool->getType();
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const engine::Size size = arrow->getContentSize();
        for (Vec2 corner :
             {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
            Vec2 at = arrow->convertToWorldSpace(corner);
            if (at.x < 0 || at.y < 0 || at.x > win.width || at.y > win.height)
                return ::testing::AssertionFailure()
                       << "the arrow on tool " << tool->getType() << " reaches " << at.x << "," << at.y
                       << " on a window of " << win.width << " x " << win.height;
        }
        return ::testing::AssertionSuccess();
    }

    // Pages the tray until the picture of `tool` is on the window.
    void pageTo(GameForm* form, ItemWidget* tool) {
        const float width = engine::Director::getInstance()->getWinSize().width;
        for (int turns = 0; turns < form->getPageCount(); ++turns) {
            float x = tool->getItemImg()->convertToWorldSpaceAR(Vec2(0, 0)).x;
            if (x >= 0 && x <= width) return;
            if (x > width)
                form->onNextButtonClicked(form->getNextButton(), TouchType::ENDED);
            else
                form->onReturnButtonClicked(form->getReturnButton(), TouchType::ENDED);
            clock_.stepSeconds(0.6);
        }
    }
};

TEST_P(TrayHintsTest, EveryToolTouchedBeforeTheOneItNeedsPointsAtItOnTheWindow) {
    int cases = 0;
    for (int roleId = 0; roleId < 6; ++roleId) {
        startGame(roleId);
        for (const Need& need : kNeeds) {
            if (!onTray(role(), need.tool) || !onTray(role(), need.needed)) continue;
            SCOPED_TRACE("patient " + std::to_string(roleId) + ", tool " + std::to_string(need.tool));
            ++cases;
            GameForm* form = openGame(roleId);
            ASSERT_NE(form, nullptr);
            ItemWidget* tool = form->getTool(need.tool);
            ItemWidget* needed = form->getTool(need.needed);
            pageTo(form, tool);
            form->onItemImgTouch(tool->getItemImg(), TouchType::BEGAN);
            clock_.step();
            // On the same page the arrow shows while the tool is held; on
            // the other, the tray turns to it once the tool is let go.
            if (!arrowOnWindow(needed)) {
                form->onItemImgTouch(tool->getItemImg(), TouchType::ENDED);
                clock_.stepSeconds(1.2);
            }
            EXPECT_TRUE(arrowOnWindow(needed));
            form->removeFromParent(true);
            clock_.step();
        }
    }
    EXPECT_GT(cases, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TrayHintsTest, ::testing::ValuesIn(kShapes), shapeName);
