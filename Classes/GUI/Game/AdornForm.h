// The adornment chooser.
#pragma once

#include "Classes/GUI/Form.h"

class AdornForm : public Form {
public:
    AdornForm();
    bool init() override;
};
