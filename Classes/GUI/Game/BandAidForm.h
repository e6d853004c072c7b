// The band-aid chooser: nine band-aid pictures for a wound, six of them behind a reward video.
#pragma once

#include "Classes/GUI/Game/ChooserForm.h"

class BandAidForm : public ChooserForm {
public:
    BandAidForm();

    void onBandAidsClicked(engine::Ref* sender, TouchType type);

protected:
    engine::ui::Widget::TouchCallback choiceHandler() override;
};
