/*
 * Runs the page where a grown-up changes settings. init() finds the buttons by name in the layout
 * and binds each to a handler. A handler that changes a setting does so through SoundManage,
 * ParentSettings or PlayTime and then calls refresh(), which reads the settings back and redraws
 * the switches and marks. The page keeps no copy of a setting, only pointers to the buttons it has
 * to redraw. Starting again takes an extra step, as its handler only asks a question and the
 * change waits for the answer.
 */
#include "Classes/GUI/ParentsForm.h"

#include <string>

#include "Classes/GUI/AlbumForm.h"
#include "Classes/ParentSettings.h"
#include "Classes/PlayTime.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

// Builds both picture names from the stem: "btn_music" while on gives "btn_music_on.png" and
// "btn_music_on_down.png". A null button, one the layout lacks, is skipped.
void showSwitch(ui::Button* button, const char* stem, bool on) {
    if (!button) return;
    std::string normal = std::string(stem) + (on ? "_on" : "_off");
    button->loadTextureNormal(normal + ".png", ui::TextureResType::PLIST);
    button->loadTexturePressed(normal + "_down.png", ui::TextureResType::PLIST);
}

}  // namespace

ParentsForm* ParentsForm::show() {
    return UIFactory::getInstance()->showOverScene<ParentsForm>(WND_PARENTS, kZOrder);
}

ParentsForm::ParentsForm() : Form(WND_PARENTS) {}

bool ParentsForm::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, "the parents' page")) return false;
    coverWindow();
    auto* panel = findRequiredWidget("Image_bg");
    if (!panel) return false;
    const Size win = Director::getInstance()->getWinSize();
    panel->setPosition(Vec2(win.width / 2, win.height / 2));

    // One row per button; `slot` is the member that keeps the button for refresh(), or null where
    // nothing is redrawn later.
    struct Handler {
        const char* name;
        void (ParentsForm::*method)(Ref*, TouchType);
        ui::Button** slot;
    };
    for (const Handler& h :
         {Handler{"Button_music", &ParentsForm::onMusicButtonClicked, &musicButton_},
          Handler{"Button_effects", &ParentsForm::onEffectsButtonClicked, &effectsButton_},
          Handler{"Button_open_all", &ParentsForm::onOpenAllButtonClicked, &openAllButton_},
          Handler{"Button_start_again", &ParentsForm::onStartAgainButtonClicked, nullptr},
          Handler{"Button_album", &ParentsForm::onAlbumButtonClicked, nullptr},
          Handler{"Button_close", &ParentsForm::onCloseButtonClicked, nullptr}}) {
        // The cast gives null for a missing widget and for one of another type. Either way only
        // this button is left out, and its slot stays null, which refresh() allows for.
        auto* button = dynamic_cast<ui::Button*>(findWidgetIn(panel, h.name));
        if (!button) continue;
        button->addTouchEventListener(touchHandler(h.method));
        if (h.slot) *h.slot = button;
    }
    // The number of minutes forms the widget name and is also stored as the tag: a choice of 30
    // would look for "Button_timer_30" and tag it 30. The click handler and refresh() both rely on
    // that tag.
    for (int minutes : PlayTime::kChoices) {
        std::string name = "Button_timer_" + std::to_string(minutes);
        auto* timer = dynamic_cast<ui::Button*>(findWidgetIn(panel, name.c_str()));
        if (!timer) continue;
        timer->setTag(minutes);
        timer->addTouchEventListener(touchHandler(&ParentsForm::onTimerButtonClicked));
        // The mark sits at 85% of the button's width and height, so at (85, 68) on a button of 100
        // by 80. kOpenMarkTag can serve several buttons because each lookup searches the children
        // of one button.
        auto* mark = ui::ImageView::create("xingxingbiaoshi.png", ui::TextureResType::PLIST);
        mark->setPosition(
            Vec2(timer->getContentSize().width * 0.85f, timer->getContentSize().height * 0.85f));
        timer->addChild(mark, 5, kOpenMarkTag);
        timerButtons_.push_back(timer);
    }
    if (openAllButton_) {
        auto* mark = ui::ImageView::create("xingxingbiaoshi.png", ui::TextureResType::PLIST);
        const Size box = openAllButton_->getContentSize();
        mark->setPosition(Vec2(box.width * 0.85f, box.height * 0.85f));
        openAllButton_->addChild(mark, 5, kOpenMarkTag);
    }
    // Has to follow the loops above: it needs the stored buttons, and it decides which of the new
    // marks are visible.
    refresh();
    BulgeNode(panel, 0.6f, 1.0f, nullptr);
    return true;
}

void ParentsForm::refresh() {
    SoundManage* sound = SoundManage::getInstance();
    showSwitch(musicButton_, "btn_music", sound->isMusicOn());
    showSwitch(effectsButton_, "btn_effects", sound->isEffectsOn());
    if (Node* mark = openAllButton_ ? openAllButton_->getChildByTag(kOpenMarkTag) : nullptr)
        mark->setVisible(ParentSettings::isEverythingOpen());
    // Shows the mark on a timer whose tag equals the stored minutes and hides it on the others; if
    // no tag matches, no timer is marked.
    for (ui::Button* timer : timerButtons_)
        if (Node* chosen = timer->getChildByTag(kOpenMarkTag))
            chosen->setVisible(timer->getTag() == PlayTime::getMinutes());
}

void ParentsForm::onMusicButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    SoundManage::getInstance()->setMusicOn(!SoundManage::getInstance()->isMusicOn());
    playSound(SOUND_BUTTON);
    refresh();
}

void ParentsForm::onEffectsButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    SoundManage::getInstance()->setEffectsOn(!SoundManage::getInstance()->isEffectsOn());
    // Heard only when they are on now: the switch answers for itself.
    playSound(SOUND_BUTTON);
    refresh();
}

void ParentsForm::onOpenAllButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    ParentSettings::openEverything();
    refresh();
}

// Changes nothing itself. The handler passed along holds `this` without owning it, so the page has
// to be alive when the answer arrives in onStartAgainAnswer().
void ParentsForm::onStartAgainButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    showMessageBoxID("Item5", AlertHandler::of<ParentsForm>(this, &ParentsForm::onStartAgainAnswer),
                     MT_YESNO);
}

void ParentsForm::onStartAgainAnswer(MBCLICK_TYPE type, void*) {
    // Any answer but yes leaves the progress as it is.
    if (type != MBCLICK_YES) return;
    ParentSettings::startAgain();
    refresh();
}

void ParentsForm::onAlbumButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    AlbumForm::show();
}

void ParentsForm::onTimerButtonClicked(Ref* sender, TouchType type) {
    // The tag belongs to Node, not Ref, hence the cast; a null sender gives null here and is
    // turned away below.
    auto* timer = dynamic_cast<Node*>(sender);
    if (!buttonReleased(sender, type) || !timer) return;
    playSound(SOUND_BUTTON);
    PlayTime::setMinutes(timer->getTag());
    refresh();
}

void ParentsForm::onCloseButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    // Kept as the last statement, because removal can destroy the form and no member may be
    // touched after it.
    removeFromParent(true);
}

void ParentsForm::onKeyReleased(EventKeyboard::KeyCode key, Event* event) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    // Stopped before the removal, so the same key press is not passed on to what lies under the
    // page.
    if (event) event->stopPropagation();
    // An open question answers the back key first (it is in front).
    removeFromParent(true);
}
