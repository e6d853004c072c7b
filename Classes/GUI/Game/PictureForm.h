// The stamp picture chooser.
#pragma once

#include "Classes/GUI/Form.h"

class PictureForm : public Form {
public:
    PictureForm();
    bool init() override;
};
