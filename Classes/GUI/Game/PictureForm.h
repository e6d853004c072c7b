// The stamp picture chooser of the decoration stage; six of the nine pictures wait behind a reward video.
#pragma once

#include "Classes/GUI/Game/ChooserForm.h"

class PictureForm : public ChooserForm {
public:
    PictureForm();

    void onPicturesClicked(engine::Ref* sender, TouchType type);

protected:
    engine::ui::Widget::TouchCallback choiceHandler() override;
};
