// The gauze chooser.
#pragma once

#include "Classes/GUI/Form.h"

class ShaBuForm : public Form {
public:
    ShaBuForm();
    bool init() override;
};
