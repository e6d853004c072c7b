// Every form that opens over another, on every screen shape children hold:
// a finger anywhere on the window, margins and corners included, stays with
// the covering form and never reaches what lies beneath it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/GUI/Game/AdornForm.h"
#include "Classes/GUI/Game/BacteriaForm.h"
#include "Classes/GUI/Game/BandAidForm.h"
#include "Classes/GUI/Game/BrushForm.h"
#include "Classes/GUI/Game/CaseForm.h"
#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/GUI/Game/PerfectForm.h"
#include "Classes/GUI/Game/PhotoForm.h"
#include "Classes/GUI/Game/PictureForm.h"
#include "Classes/GUI/Game/ShaBuForm.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "Classes/GUI/Game/VideoForm.h"
#include "Classes/GUI/Game/WellDoneForm.h"
#include "Classes/GUI/Game/ZoomForm.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

using engine::Vec2;

namespace {

const ScreenShape kShapes[] = {{640, 960}, {768, 1024}, {1080, 1920}, {1080, 2400}, {1536, 2048}};

// A form over the treatment screen: how it is made and whether it goes on the
// scene itself (the dialogs do).
struct Cover {
    const char* name;
    int role;
    std::function<Form*(GameForm*)> make;
    bool addsItself = false;
};

Form* dialog() {
    MessageBoxArg arg;
    arg.text = "?";
    arg.type = MT_YESNO;
    return UIFactory::getInstance()->showMessgeBox(arg);
}

const std::vector<Cover>& covers() {
    static const std::vector<Cover> table = {
        {"zoom view", ROLE_WAITER,
         [](GameForm*) {
             return UIFactory::getInstance()->showZoomForm(MONSTER_SCENE_ZOOM, ITEM_MAGNIFIER);
         }},
        {"germ view", ROLE_DARK_SKINNED,
         [](GameForm*) { return UIFactory::getInstance()->showBacteriaForm(MONSTER_SCENE_BACTERIA_A); }},
        {"band-aid chooser", 0, [](GameForm*) { return UIFactory::getInstance()->showBandAidForm(); }},
        {"gauze chooser", 1, [](GameForm*) { return UIFactory::getInstance()->showShaBuForm(); }},
        {"brush chooser", 0, [](GameForm*) { return UIFactory::getInstance()->showBrushForm(); }},
        {"picture chooser", 0, [](GameForm*) { return UIFactory::getInstance()->showPictureForm(); }},
        {"adornment chooser", 0, [](GameForm*) { return UIFactory::getInstance()->showAdornForm(); }},
        {"case card", 0, [](GameForm*) { return madeForm<CaseForm>(); }},
        {"perfect screen", 0, [](GameForm*) { return madeForm<PerfectForm>(); }},
        {"well-done screen", 0, [](GameForm*) { return UIFactory::getInstance()->showWellDoneForm(); }},
        {"photo screen", 0, [](GameForm* game) { return UIFactory::getInstance()->showPhotoForm(game); }},
        {"video offer", 0, [](GameForm*) { return UIFactory::getInstance()->showVideoForm(); }},
        {"loading picture", 0, [](GameForm*) { return UIFactory::getInstance()->showNativeAdForm(); }},
        {"dialog", 0, [](GameForm*) { return dialog(); }, true},
    };
    return table;
}

}  // namespace

class CoveringFormsTest : public ShapedTreatmentTest {
protected:
    // A listener right under the covering form in the touch order: it hears
    // every touch the form lets through, before anything beneath could.
    engine::Node* addProbe(std::vector<Vec2>& heard) {
        auto* probe = engine::Layer::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&heard](engine::Touch* touch, engine::Event*) {
            heard.push_back(touch->getLocation());
            return false;
        };
        engine::EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, probe);
        clock_.scene()->addChild(probe);
        return probe;
    }

    // 12 x 18 points from edge to edge of the window, each pressed and
    // taken away again (so no button of the covering form acts and closes it).
    static std::vector<Vec2> grid() {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        std::vector<Vec2> points;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 18; ++j)
                points.emplace_back(0.5f + static_cast<float>(i) * (win.width - 1) / 11,
                                    0.5f + static_cast<float>(j) * (win.height - 1) / 17);
        return points;
    }
};

TEST_P(CoveringFormsTest, EveryTouchOnTheWindowStaysWithTheCoveringForm) {
    for (const Cover& cover : covers()) {
        SCOPED_TRACE(cover.name);
        GameForm* game = openGame(cover.role);
        ASSERT_NE(game, nullptr);
        std::vector<Vec2> heard;
        engine::Node* probe = addProbe(heard);
        Form* form = cover.make(game);
        ASSERT_NE(form, nullptr);
        if (!cover.addsItself) clock_.scene()->addChild(form);
        clock_.step();
        const WINDOW_ID id = form->getWindowId();
        for (const Vec2& at : grid()) {
            down(at);
            engine::EventDispatcher::getInstance()->dispatchTouchCancelled(1, at);
        }
        EXPECT_TRUE(heard.empty()) << heard.size() << " touches got through, the first at " << heard[0].x
                                   << "," << heard[0].y;
        EXPECT_EQ(openForm(id), form) << "the covering form closed under the taps";
        form->removeFromParent(true);
        probe->removeFromParent(true);
        game->removeFromParent(true);
        clock_.step();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoveringFormsTest, ::testing::ValuesIn(kShapes), shapeName);
