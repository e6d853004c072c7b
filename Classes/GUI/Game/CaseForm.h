// The case card over the treatment screen.
#pragma once

#include "Classes/GUI/Form.h"

class CaseForm : public Form {
public:
    CaseForm();
    bool init() override;
};
