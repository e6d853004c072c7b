// The photo screen: the source form's picture, saved to the gallery or mailed.
#pragma once

#include "Classes/GUI/Form.h"

class PhotoForm : public Form {
public:
    explicit PhotoForm(Form* source);
    bool init() override;

private:
    Form* source_;  // not owned: the form whose picture is taken
};
