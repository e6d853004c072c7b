/*
 * Asks the form factory for windows by id while the home screen is running, and checks what comes
 * back, where it is parented and whether the UI manager can find it. Ids that cannot be made from
 * the id alone must yield null and one assertion each.
 */
#include <gtest/gtest.h>

#include "Classes/GUI/Form.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/base/Assert.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"

using engine::RefPtr;

// The game is up on the home screen, a patient's monsters ready, so that
// any screen can be asked for.
class UIFactoryTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before launching.
        if (IsSkipped()) return;
        launchToHome();
        ASSERT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME);
        clock_.step();  // the home scene on stage
        player()->getMonsterList()->initMonsterList();
    }
};

TEST_F(UIFactoryTest, AFormAskedForByItsWindowIsMadeAndPlacedAsItsKindIs) {
    const struct {
        WINDOW_ID id;
        bool overScene;  // added over the running scene rather than handed back
    } kinds[] = {
        {WND_SELECT, false}, {WND_GAME, false},     {WND_DRAW, false},     {WND_BANDAID, false},
        {WND_SHABU, false},  {WND_ADORN, false},    {WND_BRUSH, false},    {WND_PICTURE, false},
        {WND_VIDEO, false},  {WND_NATIVEAD, false}, {WND_WELLDONE, false}, {WND_REST, true},
        {WND_PARENTS, true}, {WND_ALBUM, true},
    };
    auto* factory = UIFactory::getInstance();
    for (const auto& kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind.id));
        // Holds a reference, since a form that is handed back has no parent to keep it alive
        // during the checks.
        RefPtr<Form> form(factory->showFormByID(kind.id));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getWindowId(), kind.id);
        EXPECT_EQ(UIManager::getInstance()->findForm(kind.id), form.get());
        EXPECT_EQ(form->getParent(),
                  kind.overScene ? engine::Director::getInstance()->getRunningScene() : nullptr);
        EXPECT_EQ(factory->showFormByID(kind.id), nullptr) << "a second one while the first is open";
        // Parent and test both let go, then a frame runs; only after that is the lookup expected
        // to be empty.
        form->removeFromParent(true);
        form = nullptr;
        clock_.step();
        EXPECT_EQ(UIManager::getInstance()->findForm(kind.id), nullptr);
    }
    EXPECT_EQ(factory->showFormByID(WND_HOME), nullptr) << "the home screen is open";
}

TEST_F(UIFactoryTest, AKindThatNeedsArgumentsIsNotMadeByItsWindowAlone) {
    // Lets the process go on after an assertion so that it can be counted.
    engine::setAssertFatal(false);
    auto* factory = UIFactory::getInstance();
    for (WINDOW_ID id : {WND_PHOTO, WND_ZOOM, WND_BACTERIA, WND_MESSAGEBOX, WND_GATE, WND_NONE}) {
        SCOPED_TRACE(static_cast<int>(id));
        const int asserts = engine::assertCount();
        EXPECT_EQ(factory->showFormByID(id), nullptr);
        EXPECT_EQ(engine::assertCount(), asserts + 1);
    }
    // The setting is global, so it is put back for later tests. Only EXPECT checks come before, so
    // a failed one does not skip this.
    engine::setAssertFatal(true);
}
