#include "Classes/GUI/Game/MonsterWidget.h"

#include <string>

#include "engine/armature/Armature.h"
#include "engine/ui/ImageView.h"

MonsterWidget* MonsterWidget::create(const Monster& record) {
    auto* monster = new MonsterWidget(record);
    if (!monster->init()) {
        monster->release();
        return nullptr;
    }
    monster->setName("monster-" + std::to_string(record.Type) + "-" + std::to_string(record.ID));
    monster->autorelease();
    return monster;
}

MonsterWidget::MonsterWidget(const Monster& record)
    : record_(record),
      remaining_(record.DoneNum),
      lastOpacity_(record.LastOpacity),
      total_(record.DoneNum),
      mid_(record.ID) {}
MonsterWidget::~MonsterWidget() = default;

bool MonsterWidget::init() { return BaseControl::init(); }
void MonsterWidget::onHitStart(ItemWidget* item, int, bool endTarget) {
    hitItem_ = item;
    endTarget_ = endTarget;
}
void MonsterWidget::runAnimation(bool) {}
void MonsterWidget::onHitComplete() {}
void MonsterWidget::onHitCompleteCallback(float) {}
void MonsterWidget::forgetItem(const ItemWidget* item) {
    if (hitItem_ == item) hitItem_ = nullptr;
}
void MonsterWidget::runProcess(int) {}
engine::Node* MonsterWidget::processTarget(int) const { return nullptr; }
