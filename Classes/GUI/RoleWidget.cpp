/*
 * Remembers a card's rest position and restores it; a null card makes both methods skip the
 * position.
 */
#include "Classes/GUI/RoleWidget.h"

#include "engine/ui/Widget.h"

void RoleWidget::setWidget(engine::ui::Widget* widget, bool takePosition) {
    widget_ = widget;
    if (takePosition && widget) initialPos_ = widget->getPosition();
}

void RoleWidget::GoInitialPos() {
    if (widget_) widget_->setPosition(initialPos_);
}
