/*
 * One number serves as tool type, slot, array index and tray picture tag, which is how touches and
 * monsters find their tool. placeTool creates a picture and sets up its slot, touchedTool maps a
 * touch back to that slot, and makeCurrent records the tool that routeTargetTouch and showTip then
 * work on.
 */
#include "Classes/GUI/Game/ToolTray.h"

#include <string>

#include "Classes/Entity/Item.h"
#include "Classes/Entity/ToolTable.h"
#include "Classes/Mendora.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"

using namespace engine;

ItemWidget* ToolTray::getTool(int type) {
    return isToolType(type) ? &tools[static_cast<size_t>(type)] : nullptr;
}

int ToolTray::slotOf(const ItemWidget* tool) const {
    // Compares addresses, so only a tool held in this array has a slot; a copy gives -1.
    for (size_t i = 0; i < tools.size(); ++i)
        if (&tools[i] == tool) return static_cast<int>(i);
    return -1;
}

void ToolTray::endTarget(int slot) {
    if (ItemWidget* tool = getTool(slot)) tool->TargetEnd();
}

void ToolTray::removeMonster(int slot, MonsterWidget* monster) {
    if (ItemWidget* tool = getTool(slot)) tool->removeHitMonster(monster);
}

ItemWidget* ToolTray::placeTool(Node* layout, const Item& item, const Vec2& place, const Vec2& starOffset,
                                EGameMonsterScene scene, ui::Widget::TouchCallback onTouch) {
    ItemWidget* tool = getTool(item.ID);
    // Checked before the picture is created, so an item that is no tool adds nothing to the
    // layout.
    if (!tool || !layout) return nullptr;
    auto* picture = ui::ImageView::create(item.Image, ui::TextureResType::PLIST);
    layout->addChild(picture, 2);
    // Pages are a window width apart: on a window wider than 640 the places
    // spread with it, or a page's first tool would slide half off the screen.
    picture->setPosition(Vec2(place.x * SCALE_W, place.y + picture->getContentSize().height / 2));
    picture->setTouchEnabled(true);
    picture->addTouchEventListener(std::move(onTouch));
    // touchedTool reads this tag to find the slot again.
    picture->setTag(item.ID);
    tool->init(picture, scene, static_cast<EGameItemType>(item.ID), starOffset);
    return tool;
}

ItemWidget* ToolTray::touchedTool(Ref* sender) {
    auto* picture = dynamic_cast<Node*>(sender);
    ItemWidget* tool = picture ? getTool(picture->getTag()) : nullptr;
    return tool && tool->isSetUp() ? tool : nullptr;
}

void ToolTray::makeCurrent(ItemWidget& tool) {
    // Lowering comes first, so touching the same tool again still leaves it on top.
    if (currentTool) currentTool->setZOrder(-10);
    currentTool = &tool;
    tool.setZOrder(10);
}

// A cancelled touch ends the target just as a lifted finger does.
void ToolTray::routeTargetTouch(ui::Widget::TouchEventType type) {
    if (!currentTool) return;
    if (type == ui::Widget::TouchEventType::BEGAN)
        currentTool->TargetBegin();
    else if (type == ui::Widget::TouchEventType::MOVED)
        currentTool->TargetMove();
    else
        currentTool->TargetEnd();
}

void ToolTray::showTip() {
    if (!tipPicture) return;
    const Item* item = currentTool ? currentTool->getItem() : nullptr;
    // An item without a hint leaves the picture's earlier texture in place.
    if (item && !item->Tips.empty()) tipPicture->loadTexture(item->Tips, ui::TextureResType::PLIST);
    tipPicture->setVisible(true);
    // Stops a wiggle still running, so repeated calls do not stack rotations.
    tipPicture->stopActionByTag(kTipWiggleTag);
    Action* wiggle =
        RepeatForever::create(Sequence::create(RotateTo::create(0.1f, 3.0f), RotateTo::create(0.1f, -3.0f)));
    wiggle->setTag(kTipWiggleTag);
    tipPicture->runAction(wiggle);
}

void ToolTray::hideTip() {
    if (!tipPicture) return;
    tipPicture->setVisible(false);
    tipPicture->stopActionByTag(kTipWiggleTag);
}
