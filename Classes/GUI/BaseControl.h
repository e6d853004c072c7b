// The base of overlay controls that are widgets rather than screens (the
// in-game menu, the patient).
#pragma once

#include "engine/ui/Widget.h"

class BaseControl : public engine::ui::Widget {
public:
    bool init() override { return Widget::init(); }
    void onEnter() override { Widget::onEnter(); }
    void onExit() override { Widget::onExit(); }
};
