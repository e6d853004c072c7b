// The adornment chooser of the decoration stage; six of the nine adornments wait behind a reward video.
#pragma once

#include "Classes/GUI/Game/ChooserForm.h"

class AdornForm : public ChooserForm {
public:
    AdornForm();

    void onAdornsClicked(engine::Ref* sender, TouchType type);

protected:
    engine::ui::Widget::TouchCallback choiceHandler() override;
};
