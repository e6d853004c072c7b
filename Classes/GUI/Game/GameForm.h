// The treatment screen: the patient, the monsters on the hand, the paged tool tray.
#pragma once

#include "Classes/GUI/Form.h"

class GameForm : public Form {
public:
    GameForm();
    bool init() override;
};
