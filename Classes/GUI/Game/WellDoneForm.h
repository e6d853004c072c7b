// The well-done screen: next patient or replay.
#pragma once

#include "Classes/GUI/Form.h"

class WellDoneForm : public Form {
public:
    WellDoneForm();
    bool init() override;
};
