/*
 * Runs a nine-tile chooser whose behaviour comes from the Style given to the constructor. init
 * files each tile under its tag, and a tap then either picks the tile or, while its video sign
 * shows, opens a video offer. The offer reports back through onOfferVideoStarting or
 * onOfferDismissed, and the watched video arrives as a notification that unlocks the tile.
 * offeredIndex and pendingVideoIndex carry the tile through these steps. Choices and lock flags
 * live in the player, reached through the style's member pointers.
 */
#include "Classes/GUI/Game/ChooserForm.h"

#include <string>

#include "Classes/Entity/Player.h"
#include "Classes/GUI/Game/VideoForm.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "Classes/UIFactory.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kVideoIconFile = "video_icon.png";
constexpr const char* kSparkleFile = "Particles/dange.plist";
// The band-aid's sign leans over the tile's corner.
constexpr float kCornerIconRotation = 41;

}  // namespace

ChooserForm::ChooserForm(WINDOW_ID id, const Style& style) : Form(id), style_(style) {
    NotificationCenter::getInstance()->addObserver(this, &ChooserForm::onLockVideoNot,
                                                   notify::kFinishWatchVideo);
}

bool ChooserForm::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout(style_.layoutFile)) return false;
    reorderChild(rootLayout, 1);

    coverWindow();
    if (style_.bannerStrip) {
        addBannerStrip();
    }

    if (ui::Widget* panel = ui::Helper::seekWidgetByName(rootLayout, "Image_bg"))
        panel->setPositionX(panel->getPositionX() * SCALE_W);
    else
        log("%s: no \"Image_bg\"; the tiles stay where the layout puts them", style_.layoutFile);

    if (ui::Widget* close = ui::Helper::seekWidgetByName(rootLayout, "Button_close"))
        close->addTouchEventListener(touchHandler(&ChooserForm::onCloseButtonClicked));
    else
        log("%s: no \"Button_close\"; only a pick closes %s", style_.layoutFile, className());

    // Names count from 1 and indexes from 0. With tagsFromLayout, the tile whose name ends in 1
    // may carry the tag 4 and is then kept as choiceButtons[4]; without it, that tile gets the tag
    // 0.
    for (int i = 0; i < kTileCount; ++i) {
        std::string name = style_.tilePrefix + std::to_string(i + 1);
        auto* tile = dynamic_cast<ui::Button*>(ui::Helper::seekWidgetByName(rootLayout, name));
        if (!tile) {
            log("%s: no button \"%s\"; that choice is missing", style_.layoutFile, name.c_str());
            continue;
        }
        if (!style_.tagsFromLayout) tile->setTag(i);
        // The tag is the choice's index: a tile with a tag that indexes no
        // choice, or one another tile has, would unlock or pick the wrong one.
        int k = tile->getTag();
        if (k < 0 || k >= kTileCount || choiceButtons[k]) {
            log("%s: \"%s\" has the tag %d, not a free one of 0..8; the tile is ignored", style_.layoutFile,
                name.c_str(), k);
            continue;
        }
        choiceButtons[k] = tile;
        tile->addTouchEventListener(choiceHandler());
        addVideoIcon(tile, isTileLocked(k));
    }
    return true;
}

void ChooserForm::addVideoIcon(ui::Button* tile, bool locked) const {
    auto* icon = ui::ImageView::create(kVideoIconFile, ui::TextureResType::LOCAL);
    icon->setVisible(locked);
    const Size size = tile->getContentSize();
    // On a tile of 200 x 150 the corner sign sits at (200, 30) and the centre one at (140, 25).
    if (style_.iconPlace == IconPlace::Corner) {
        icon->setRotation(kCornerIconRotation);
        icon->setPosition(Vec2(size.width, 0.2f * size.height));
    } else {
        icon->setPosition(Vec2(0.5f * size.width + 40, 0.5f * size.height - 50));
    }
    tile->addChild(icon, 10, kVideoIconTag);
}

ui::Button* ChooserForm::getChoiceButton(int i) const {
    return i >= 0 && i < kTileCount ? choiceButtons[i] : nullptr;
}

ui::Widget* ChooserForm::getVideoIcon(int i) const {
    ui::Button* tile = getChoiceButton(i);
    return tile ? dynamic_cast<ui::Widget*>(tile->getChildByTag(kVideoIconTag)) : nullptr;
}

// Without a player no tile counts as locked, so init hides every sign and each tile can be picked,
// though choose then stores nothing.
bool ChooserForm::isTileLocked(int k) const {
    Player* owner = player();
    return owner && (owner->*style_.isLocked)(k);
}

void ChooserForm::unlockTile(int k) {
    Player* owner = player();
    if (!owner) return;
    if (style_.chooseOnUnlock) owner->*style_.choice = k;
    (owner->*style_.setLocked)(k, false);
}

void ChooserForm::choose(int k) {
    if (Player* owner = player()) owner->*style_.choice = k;
}

// Static, so onChoiceClicked can still call it after the chooser has been removed.
void ChooserForm::post(const char* name) {
    if (name) NotificationCenter::getInstance()->postNotification(name);
}

void ChooserForm::onChoiceClicked(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    if (style_.tapSound) playSound(SOUND_BUTTON);
    auto* tile = dynamic_cast<ui::Button*>(sender);
    int k = tile ? tile->getTag() : -1;
    // The sender must be the very button kept under its tag. This also stops a sender that is no
    // button, since its k of -1 finds no tile.
    if (!tile || getChoiceButton(k) != tile) return;
    if (style_.chooseOnTap) choose(k);

    // The sign decides here, not the player's flag: a tile is locked for as long as its sign is
    // visible.
    ui::Widget* icon = getVideoIcon(k);
    if (icon && icon->isVisible()) {
        // The chooser stays open under the offer, and the choice waits for
        // a video the offer starts.
        if (VideoForm* offer = UIFactory::getInstance()->showVideoForm()) {
            offeredIndex = k;
            addChild(offer, 100);
        }
        return;
    }

    if (!style_.chooseOnTap) choose(k);
    // The choice is stored before the notice goes out, because a listener may read it from the
    // player at once, as DrawForm::setBrushColor does.
    post(style_.pickNotice);
    // Closing may destroy this chooser; the notice after it needs nothing of it.
    const char* afterPick = style_.afterPickNotice;
    removeFromParent(true);
    post(afterPick);
}

void ChooserForm::onCloseButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    post(style_.closeNotice);
    removeFromParent(true);
}

void ChooserForm::onOfferVideoStarting() {
    // For tile 5 the pair offeredIndex and pendingVideoIndex goes from 5 and -1 to -1 and 5.
    // onLockVideoNot then uses up the 5, so both are -1 again.
    pendingVideoIndex = offeredIndex;
    offeredIndex = -1;
}

void ChooserForm::onOfferDismissed() {
    offeredIndex = -1;
    pendingVideoIndex = -1;
}

void ChooserForm::onLockVideoNot(Ref*) {
    // Only a video this chooser started, for the tile it was started for:
    // a late or repeated report, or one with no video at all, unlocks nothing.
    int k = pendingVideoIndex;
    if (k < 0) return;
    pendingVideoIndex = -1;
    unlockTile(k);
    ui::Widget* icon = getVideoIcon(k);
    if (!icon) return;
    if (ParticleSystemQuad* sparkle = ParticleSystemQuad::create(kSparkleFile)) {
        const Size size = icon->getContentSize();
        sparkle->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        icon->addChild(sparkle);
    }
    // The sign stays for half a second so the sparkle, its child, can be seen. Once Hide has run,
    // the next tap on the tile picks it.
    icon->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
}
