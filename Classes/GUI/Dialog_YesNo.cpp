/*
 * Asks a question with two buttons and, depending on the player's flags, shows the host's ads
 * beside it. init builds on the base's layout, swaps the button pictures for the go-home
 * questions, wires the buttons and pops the panel in. No reaches the handler at the tap, yes only
 * once the panel has shrunk; in both cases the dialog then removes itself.
 */
#include "Classes/GUI/Dialog_YesNo.h"

#include "Classes/Entity/Player.h"
#include "Classes/LumJni.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"

using engine::ui::Widget;

namespace {

// The questions about leaving for the start screen: yes shows the house
// (the menu's home button), no a tapping hand - keep playing.
constexpr const char* kGoHomeQuestions[] = {"Item2", "Item3"};

}  // namespace

Dialog_YesNo::Dialog_YesNo(const std::string& text_, const AlertHandler& handler_,
                           const std::string& messageId)
    : DialogBase(text_, handler_), messageId_(messageId) {}

bool Dialog_YesNo::init() {
    if (!DialogBase::init()) return false;
    Widget* yes = widget("Button_yes");
    Widget* no = widget("Button_no");
    if (!yes || !no) return false;
    for (const char* question : kGoHomeQuestions) {
        if (messageId_ != question) continue;
        if (auto* button = dynamic_cast<engine::ui::Button*>(yes))
            button->loadTextures("btn_home.png", "btn_home_down.png", "", engine::ui::TextureResType::PLIST);
        if (auto* button = dynamic_cast<engine::ui::Button*>(no))
            button->loadTextures("btn_keep_playing.png", "btn_keep_playing_down.png", "",
                                 engine::ui::TextureResType::PLIST);
    }
    yes->addTouchEventListener(touchHandler(&Dialog_YesNo::onYesButtonClicked));
    no->addTouchEventListener(touchHandler(&Dialog_YesNo::onNoButtonClicked));
    BulgeNode(panel, 0, 1, nullptr);

    auto* host = LumJni::getInstance();
    host->hideBannerAD();
    Player* owner = player();
    // Form::onGameBackKey sets popAdPending just before it asks its question. Without a player or
    // that flag no ad is asked for here.
    if (owner && owner->popAdPending) {
        if (owner->popAdMissed) {
            // Cleared as it is used, so the missed ad is made up for once and the next dialog
            // takes the other branch.
            owner->popAdMissed = false;
            host->showPopADBegin(false);
        } else {
            showPlayPopAD(1.0f, false);
        }
        if (host->HaveNativeAd() && (!host->getPopAdShowStatus() || host->IsNativeWithPop())) {
            host->ShowNativeAd();
            float winHeight = engine::Director::getInstance()->getWinSize().height;
            // Moves the panel up: in a window 640 high a panel of 300 gets y = 320 + 150 - 36 =
            // 434. With a centred anchor its lower edge is then at 284, 36 below the middle.
            panel->setPositionY(0.5f * winHeight + 0.5f * panel->getContentSize().height - 36);
        }
    }
    return true;
}

void Dialog_YesNo::onYesButtonClicked(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    playSound(SOUND_BUTTON);
    // The handler waits for the end of the shrink, since yes may change the scene and take the
    // dialog with it.
    BulgeNodeReverse(panel, 0, 1, FORM_CALLBACK(Dialog_YesNo::yesButtonCallback));
}

void Dialog_YesNo::onNoButtonClicked(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    // The handler may close this dialog; it lives to the end of this call.
    engine::RefPtr<Dialog_YesNo> self(this);
    playSound(SOUND_BUTTON);
    handler.call(MBCLICK_NO);
    BulgeNodeReverse(panel, 0, 1, FORM_CALLBACK(Dialog_YesNo::noButtonCallback));
}

void Dialog_YesNo::yesButtonCallback() {
    // The handler may change scenes or close this dialog; it lives until we are done.
    engine::RefPtr<Dialog_YesNo> self(this);
    handler.call(MBCLICK_YES);
    close();
}

void Dialog_YesNo::noButtonCallback() { close(); }
