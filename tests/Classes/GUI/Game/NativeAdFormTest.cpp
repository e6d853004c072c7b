/*
 * Follows the loading form from its opening to the hand-over, when it gives way to the treatment
 * form and the case card. openLoading() starts a game for a role, puts the form on the scene and
 * empties the trace, so each count begins with the form already open. The tests then step the
 * virtual clock past four seconds and look up by window id which forms are open. Others check the
 * picture, the back key and what happens if the treatment is already open or the card cannot be
 * built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "Classes/Notifications.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"

// Without a host no native ad is loaded; the host's side (a loaded ad shown
// 0.2 s in, the lowered picture) is tested against the recording host in
// tests/Classes/jni.
class NativeAdFormTest : public TreatmentTest {
protected:
    /// The loading picture on the scene, as the game scene adds it.
    NativeAdForm* openLoading(int roleId) {
        startGame(roleId);
        NativeAdForm* form = UIFactory::getInstance()->showNativeAdForm();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The
        // callers assert on the result themselves.
        EXPECT_NE(form, nullptr);
        if (form) clock_.scene()->addChild(form, 100);
        trace_.clear();
        return form;
    }
    static Form* open(WINDOW_ID id) { return UIManager::getInstance()->findForm(id); }
};

TEST_F(NativeAdFormTest, HandsOverOnceAfterFourSecondsToTheTreatmentWithTheCaseCardOnTop) {
    ASSERT_NE(openLoading(ROLE_BOY), nullptr);
    // Reset first, so that finding it true later proves the notice arrived during the hand-over.
    player()->popAdMissed = false;
    // Together with the 0.1 s step below this encloses the four-second mark: nothing at 3.95,
    // everything at 4.05.
    clock_.stepSeconds(3.95);
    EXPECT_EQ(open(WND_GAME), nullptr);
    EXPECT_NE(open(WND_NATIVEAD), nullptr);

    clock_.stepSeconds(0.1);
    Form* game = open(WND_GAME);
    Form* card = open(WND_CASE);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(open(WND_NATIVEAD), nullptr);
    EXPECT_EQ(game->getParent(), clock_.scene());
    EXPECT_EQ(card->getParent(), clock_.scene());
    const auto& children = clock_.scene()->getChildren();
    // Siblings are drawn in list order, so the later one covers the earlier. Both parents are
    // checked above, so both finds succeed.
    EXPECT_LT(std::find(children.begin(), children.end(), game),
              std::find(children.begin(), children.end(), card))
        << "the card lies on top of the treatment";
    EXPECT_TRUE(player()->popAdMissed) << "the treatment heard NOT_POPAD_SHOW";
    EXPECT_TRUE(traced("notify NOT_POPAD_SHOW null"));
    EXPECT_EQ(tracedWithPrefix("host hideNativeAd"), 2) << "once at the hand-over, once as the form goes";

    // Twice the waiting time again, which would expose a timer that repeats.
    clock_.stepSeconds(8);
    EXPECT_EQ(tracedWithPrefix("form-open 3 "), 1);
    EXPECT_EQ(tracedWithPrefix("notify NOT_POPAD_SHOW"), 1);
}

TEST_F(NativeAdFormTest, PictureKeepsItsLayoutHeightScaledWithoutAnAd) {
    computeDesignSize(1080, 1920);  // SCALE_H above 1
    NativeAdForm* form = openLoading(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    engine::ui::Widget* picture = engine::ui::Helper::seekWidgetByName(form->getRootLayout(), "Image_1");
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 560 * SCALE_H);
    bool loading = false;
    for (engine::Node* child : picture->getChildren())
        loading = loading || std::string(child->className()) == "Armature";
    EXPECT_TRUE(loading) << "the loading animation plays on the picture";
    // Well past the 0.2 s at which a loaded ad would be shown.
    clock_.stepSeconds(0.5);
    EXPECT_EQ(tracedWithPrefix("host showNativeAdForLoading"), 0);
    // The scale is shared state, so the usual size is put back for the tests that follow.
    computeDesignSize(640, 960);
}

TEST_F(NativeAdFormTest, BackKeyIsOffWhileLoading) {
    NativeAdForm* form = openLoading(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isKeyboardEnabled());
    clock_.step();
    // Press and release are both sent, so it does not matter which of them a form listens to.
    engine::EventDispatcher::getInstance()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    engine::EventDispatcher::getInstance()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    clock_.step();
    EXPECT_EQ(open(WND_MESSAGEBOX), nullptr);
}

TEST_F(NativeAdFormTest, WithATreatmentAlreadyOpenItOnlyLeaves) {
    ASSERT_NE(openLoading(ROLE_BOY), nullptr);
    // Takes the treatment's window slot before the loading form wants it. The hand-over must leave
    // this form in place, add no card and send no notice.
    GameForm* earlier = UIFactory::getInstance()->showGameForm();
    ASSERT_NE(earlier, nullptr);
    clock_.scene()->addChild(earlier);
    clock_.stepSeconds(4.1);
    EXPECT_EQ(open(WND_NATIVEAD), nullptr);
    EXPECT_EQ(open(WND_GAME), earlier);
    EXPECT_EQ(open(WND_CASE), nullptr);
    EXPECT_EQ(tracedWithPrefix("notify NOT_POPAD_SHOW"), 0);
}

TEST_F(NativeAdFormTest, ACaseCardThatCannotBeBuiltLeavesTheTreatmentOpen) {
    // The array is cut off, so parsing fails. The override has to be in place before the hand-over
    // builds the card.
    overrideFile("UI_Case.json", "[1, 2");
    ASSERT_NE(openLoading(ROLE_BOY), nullptr);
    clock_.stepSeconds(4.1);
    EXPECT_NE(open(WND_GAME), nullptr);
    EXPECT_EQ(open(WND_CASE), nullptr);
    EXPECT_TRUE(traced("notify NOT_POPAD_SHOW null"));
}
