// The gauze chooser: nine gauze pictures for a wound, six of them behind a reward video.
#pragma once

#include "Classes/GUI/Game/ChooserForm.h"

class ShaBuForm : public ChooserForm {
public:
    ShaBuForm();

    void onShaBuClicked(engine::Ref* sender, TouchType type);

protected:
    engine::ui::Widget::TouchCallback choiceHandler() override;
};
