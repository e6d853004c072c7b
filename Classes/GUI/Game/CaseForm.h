// The case card: the patient's story as a picture, sliding in over the
// treatment screen; closing it starts the treatment.
#pragma once

#include "Classes/GUI/Form.h"

class CaseForm : public Form {
public:
    CaseForm();
    bool init() override;

    void onCloseButtonClicked(engine::Ref* sender, TouchType type);
};
