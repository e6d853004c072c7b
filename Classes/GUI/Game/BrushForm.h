// The brush colour chooser.
#pragma once

#include "Classes/GUI/Form.h"

class BrushForm : public Form {
public:
    BrushForm();
    bool init() override;
};
