/*
 * Covers the scene with a screen built in code and stays until one of two things removes it. A
 * grown-up can hold the corner button and pass the gate, which grants more time, or a check that
 * runs once a second finds that the time is no longer up. Both ways end in removeFromParent(), and
 * the back key is swallowed so that it offers no third.
 */
#include "Classes/GUI/RestForm.h"

#include "Classes/GUI/GateForm.h"
#include "Classes/PlayTime.h"
#include "Classes/UIFactory.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {
constexpr const char* kWatchKey = "RestForm.watch";
}  // namespace

RestForm* RestForm::show() { return UIFactory::getInstance()->showOverScene<RestForm>(WND_REST, kZOrder); }

RestForm::RestForm() : Form(WND_REST) {}

bool RestForm::init() {
    if (!Form::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // The screen is built here: a night sky, the sleeper, the grown-ups' corner.
    rootLayout = ui::Layout::create();
    rootLayout->setName("Panel_rest");
    rootLayout->setTouchEnabled(true);
    addChild(rootLayout, 0);
    coverWindow(Color4B(34, 46, 96, 255));

    auto* sleeper = ui::ImageView::create("rest_sleeper.png", ui::TextureResType::PLIST);
    sleeper->setName("Image_sleeper");
    sleeper->setPosition(Vec2(win.width / 2, win.height / 2));
    rootLayout->addChild(sleeper);
    // One breath lasts four seconds, two growing to 1.03 and two shrinking back to 1.0; ending on
    // the starting size lets the loop repeat without a jump.
    sleeper->runAction(
        RepeatForever::create(Sequence::create(EaseSineInOut::create(ScaleTo::create(2.0f, 1.03f)),
                                               EaseSineInOut::create(ScaleTo::create(2.0f, 1.0f)))));

    auto* corner =
        ui::Button::create("btn_grownups.png", "btn_grownups_down.png", "", ui::TextureResType::PLIST);
    corner->setName("Button_grownups");
    corner->setPosition(Vec2(win.width - 50, 54));
    rootLayout->addChild(corner);
    // Holding the corner only opens the gate; the inner callback runs once the gate is passed.
    // More time is granted before the form goes, since the removal can destroy the form that the
    // callback captured.
    corner_ = RefPtr<HoldRing>::adopt(new HoldRing(corner, this, [this] {
        GateForm::ask(this, "rest", [this] {
            PlayTime::grantMore();
            removeFromParent(true);
        });
    }));

    // A new day ends the rest by itself.
    schedule(
        [this](float) {
            if (!PlayTime::isTimeUp()) removeFromParent(true);
        },
        1.0f, kWatchKey);
    return true;
}

void RestForm::onKeyReleased(EventKeyboard::KeyCode key, Event* event) {
    // Stopping the event keeps the key from whatever lies under this screen.
    if (key == EventKeyboard::KeyCode::KEY_BACK && event) event->stopPropagation();
}
