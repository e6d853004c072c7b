// The loading picture shown for 4 s before every treatment.
#pragma once

#include "Classes/GUI/Form.h"

class NativeAdForm : public Form {
public:
    NativeAdForm();
    bool init() override;
};
