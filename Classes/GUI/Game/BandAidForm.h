// The band-aid chooser.
#pragma once

#include "Classes/GUI/Form.h"

class BandAidForm : public Form {
public:
    BandAidForm();
    bool init() override;
};
