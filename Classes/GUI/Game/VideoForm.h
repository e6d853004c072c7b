// The reward-video offer for a locked choice.
#pragma once

#include "Classes/GUI/Form.h"

class VideoForm : public Form {
public:
    VideoForm();
    bool init() override;
};
