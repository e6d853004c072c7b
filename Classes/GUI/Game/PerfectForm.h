// The screen shown when a treatment is complete.
#pragma once

#include "Classes/GUI/Form.h"

class PerfectForm : public Form {
public:
    PerfectForm();
    bool init() override;
};
