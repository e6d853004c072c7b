// The perfect screen: the role's happy picture, the celebration, the cheer,
// no back key, and its next button on to the decoration stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/Entity/Role.h"
#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/GUI/Game/PerfectForm.h"
#include "GameScreenTestEnv.h"
#include "engine/armature/Armature.h"
#include "engine/ui/ImageView.h"
#include "support/LogCapture.h"

using engine::EventKeyboard;

// Drives the form through openPerfect and reads the outcome from three places: the form's own
// widgets, the slot that openForm looks up by window id, and the fixture's trace of sounds and
// host calls. Tests that count entries in the trace clear it just before the step they measure.
// The last two tests prepare the surroundings first, an occupied draw slot or a broken layout,
// because both must be in place before the form acts on them.
class PerfectFormTest : public GameScreenTest {
protected:
    // Gives null when the form could not be made, and then puts nothing on the scene; the broken
    // layout test relies on that null, so there is no assertion here.
    PerfectForm* openPerfect() {
        PerfectForm* form = madeForm<PerfectForm>();
        return form ? show(form) : nullptr;
    }
    // Looks at direct children only and takes the first armature, so one nested inside the layout
    // would not be found.
    static engine::armature::Armature* celebration(PerfectForm* form) {
        for (const auto& child : form->getChildren())
            if (auto* armature = dynamic_cast<engine::armature::Armature*>(child.get())) return armature;
        return nullptr;
    }
};

TEST_F(PerfectFormTest, ShowsTheRolesHappyPictureWithTheCelebrationAndTheCheer) {
    for (int role : {ROLE_BOY, ROLE_WOMAN}) {
        SCOPED_TRACE(role);
        player()->currentRole = role;
        // Without this the cheer of the first role would still be in the trace and the second
        // round would count 2 instead of 1.
        trace_.clear();
        PerfectForm* form = openPerfect();
        ASSERT_NE(form, nullptr);
        auto* picture = dynamic_cast<engine::ui::ImageView*>(widget(form, "Image_role"));
        ASSERT_NE(picture, nullptr);
        const std::string& frame = player()->getCurrRole()->PerfectImg;
        EXPECT_TRUE(picture->getRenderer()->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)))
            << frame;
        engine::armature::Armature* armature = celebration(form);
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getLocalZOrder(), 10);
        // Compared with the background widget rather than with fixed numbers, so moving the panel
        // in the layout does not break the test.
        EXPECT_EQ(armature->getPosition(), widget(form, "Image_bg")->getPosition());
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Ani_perfect");
        EXPECT_EQ(effects("huanhu.ogg"), 1);
        // The first role's form has to be gone before the second round opens another one in the
        // same slot.
        form->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(PerfectFormTest, TheBackKeyIsNotHeard) {
    PerfectForm* form = openPerfect();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isKeyboardEnabled());
    // Press and release are both sent, so a handler on either half of the key stroke would show up
    // as a message box or a closed form.
    engine::EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    engine::EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    clock_.step();
    EXPECT_EQ(openForm(WND_MESSAGEBOX), nullptr);
    EXPECT_EQ(openForm(WND_PERFECT), form);
}

TEST_F(PerfectFormTest, NextLeadsToTheDrawFormAndTheNativeAdIsHidden) {
    PerfectForm* form = openPerfect();
    ASSERT_NE(form, nullptr);
    trace_.clear();
    tap(widget(form, "Button_Next"));
    EXPECT_EQ(effects("button.ogg"), 1);
    ASSERT_NE(openForm(WND_DRAW), nullptr);
    EXPECT_EQ(openForm(WND_DRAW)->getParent(), clock_.scene());
    EXPECT_EQ(openForm(WND_PERFECT), nullptr);
    // Once on the way, once when the form goes.
    EXPECT_EQ(tracedWithPrefix("host hideNativeAd "), 2);
}

TEST_F(PerfectFormTest, WithADrawFormAlreadyOpenThePerfectScreenStays) {
    auto* draw = show(UIFactory::getInstance()->showDrawForm());
    ASSERT_NE(draw, nullptr);
    PerfectForm* form = openPerfect();
    ASSERT_NE(form, nullptr);
    // Called directly instead of through the button, with the draw slot already taken: the form
    // must neither close itself nor replace the open draw form.
    form->showDrawForm(0);
    EXPECT_EQ(openForm(WND_PERFECT), form);
    EXPECT_EQ(openForm(WND_DRAW), draw);
}

TEST_F(PerfectFormTest, ALayoutWithoutTheNextButtonIsNotShown) {
    // Valid JSON with Image_bg but no Button_Next, so the refusal comes from the missing widget
    // and not from a parse error. It has to be in place before the form is made.
    overrideFile("UI_Perfect.json", R"({"size": [640, 960], "root": {"type": "Layout",
        "name": "Panel_root", "size": [640, 960], "children": [{"type": "ImageView", "name": "Image_bg",
        "image": "panel_perfect.png", "position": [320, 500]}]}})");
    engine::testing::LogCapture log;
    EXPECT_EQ(openPerfect(), nullptr);
    // The log must name both the layout and the absent widget, so that whoever edits the layout
    // can find the gap.
    EXPECT_TRUE(log.has({"UI_Perfect.json", "Button_Next"})) << log.all();
    EXPECT_EQ(openForm(WND_PERFECT), nullptr);
}
