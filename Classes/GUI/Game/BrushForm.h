// The brush colour chooser of the decoration stage; six of the nine colours wait behind a reward video.
#pragma once

#include "Classes/GUI/Game/ChooserForm.h"

class BrushForm : public ChooserForm {
public:
    BrushForm();

    void onBrushsClicked(engine::Ref* sender, TouchType type);

protected:
    engine::ui::Widget::TouchCallback choiceHandler() override;
};
