#include "Classes/GUI/Game/GhostHand.h"

#include "Classes/Entity/Item.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"

using namespace engine;

namespace {

constexpr const char* kHandPicture = "hint_ghost_hand.png";
constexpr uint8_t kToolOpacity = 150;
constexpr float kPause = 0.6f;  // at the blemish, and again before the next trip
constexpr int kZ = 30;
// The fingertip sits at the hand picture's top left: the hand hangs below
// and to the right of the point it carries.
const Vec2 kFingertip(40, -40);

// Fade in at `from`, travel to `to`, rest, fade out, back, rest: for good.
Action* trips(Vec2 from, Vec2 to, uint8_t opacity) {
    return RepeatForever::create(Sequence::create(
        {FadeTo::create(0.3f, opacity), EaseSineInOut::create(MoveTo::create(GhostHand::kTripSeconds, to)),
         DelayTime::create(kPause), FadeTo::create(0.3f, 0), MoveTo::create(0.0f, from),
         DelayTime::create(kPause)}));
}

}  // namespace

void GhostHand::travel(Node& layer, ui::ImageView& picture, Vec2 from, Vec2 to, uint8_t opacity) {
    picture.setPosition(from);
    picture.setOpacity(0);
    layer.addChild(&picture, kZ);
    picture.runAction(trips(from, to, opacity));
}

void GhostHand::play(Node& layer, const ItemWidget& tool, const MonsterWidget& target) {
    stop();
    const Item* item = tool.getItem();
    if (!item) return;
    tool_ = ui::ImageView::create(item->Image, ui::TextureResType::PLIST);
    hand_ = ui::ImageView::create(kHandPicture, ui::TextureResType::PLIST);
    if (!tool_ || !hand_) {
        tool_ = hand_ = nullptr;
        return;
    }
    toolType_ = tool.getType();
    // From its slot to the blemish, both in the layer's space.
    const Vec2 from = tool.getHome();
    const Vec2 to = layer.convertToNodeSpace(target.convertToWorldSpaceAR(Vec2::ZERO));
    travel(layer, *tool_, from, to, kToolOpacity);
    travel(layer, *hand_, from + kFingertip, to + kFingertip, 255);
}

void GhostHand::pointAtPage(Node& layer, const ItemWidget& tool, const Node& button) {
    stop();
    hand_ = ui::ImageView::create(kHandPicture, ui::TextureResType::PLIST);
    if (!hand_) return;
    toolType_ = tool.getType();
    // A short way in from beside the arrow, ending on it: a press.
    const Vec2 to = layer.convertToNodeSpace(button.convertToWorldSpaceAR(Vec2::ZERO)) + kFingertip;
    const float side = to.x > layer.getContentSize().width / 2 ? -1.0f : 1.0f;
    travel(layer, *hand_, to + Vec2(side * 90, 90), to, 255);
}

void GhostHand::stop() {
    for (ui::ImageView* picture : {tool_, hand_})
        if (picture) picture->removeFromParent(true);
    tool_ = hand_ = nullptr;
    toolType_ = -1;
}
