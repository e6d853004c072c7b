#include "Classes/GUI/Game/ItemWidget.h"

#include "Classes/GUI/Game/MonsterWidget.h"
#include "engine/armature/Armature.h"
#include "engine/ui/ImageView.h"

ItemWidget::ItemWidget() = default;
ItemWidget::~ItemWidget() = default;

void ItemWidget::init(engine::ui::ImageView* picture, EGameMonsterScene scene, EGameItemType type,
                      const engine::Vec2&) {
    picture_ = picture;
    scene_ = scene;
    type_ = type;
}
void ItemWidget::setMonWidgets(const std::vector<MonsterWidget*>& monsters) { monsters_ = monsters; }
void ItemWidget::addMonsterWidget(MonsterWidget* monster) { monsters_.push_back(monster); }
void ItemWidget::setAllMonsterVisible(bool) {}
void ItemWidget::setZOrder(int) {}
void ItemWidget::TouchBegin() {}
void ItemWidget::TouchMove() {}
void ItemWidget::TouchEnd() {}
void ItemWidget::TargetBegin() {}
void ItemWidget::TargetMove() {}
void ItemWidget::TargetEnd() {}
void ItemWidget::bandAidEnd() {}
void ItemWidget::shaBuEnd() {}
void ItemWidget::moveUp() {}
void ItemWidget::zoomMoveCallback() {}
void ItemWidget::removeDingWei() {}
void ItemWidget::showTips() {}
void ItemWidget::hideTips() {}
void ItemWidget::showMonsterArrow() {}
void ItemWidget::hideMonsterArrow() {}
void ItemWidget::removeHitMonster(MonsterWidget*) {}
void ItemWidget::setUserComplete() {}
void ItemWidget::runTipAnimation(bool) {}
void ItemWidget::forgetMonster(MonsterWidget*) {}
