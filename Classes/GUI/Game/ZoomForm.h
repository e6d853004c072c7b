// The magnified view of the hand with its own tools.
#pragma once

#include "Classes/GUI/Form.h"

class ZoomForm : public Form {
public:
    explicit ZoomForm(int scene, int itemType);
    bool init() override;

private:
    int scene_;
    int itemType_;
};
