// The decoration stage: paint, stamp and adorn the treated hand.
#pragma once

#include "Classes/GUI/Form.h"

class DrawForm : public Form {
public:
    DrawForm();
    bool init() override;
};
