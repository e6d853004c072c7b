// The microscope view in which germs are tapped away.
#pragma once

#include "Classes/GUI/Form.h"

class BacteriaForm : public Form {
public:
    explicit BacteriaForm(int scene);
    bool init() override;

private:
    int scene_;
};
