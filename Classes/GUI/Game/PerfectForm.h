// The praise when a treatment is complete: the happy patient, a celebration
// and a next button on to the decoration stage. It ignores the back key.
#pragma once

#include "Classes/GUI/Form.h"

class PerfectForm : public Form {
public:
    PerfectForm();
    /// Hides the native ad.
    ~PerfectForm() override;
    bool init() override;

    void btnNextCallBack(engine::Ref* sender, TouchType type);
    /// Replaces this form by the draw form (nothing while one is open).
    void showDrawForm(float dt);
};
