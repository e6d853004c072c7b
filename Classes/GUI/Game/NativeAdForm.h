// The loading picture shown for 4 s before every treatment; it makes room
// for the host's native ad when one is loaded, then hands over to the
// treatment screen with the case card on top.
#pragma once

#include "Classes/GUI/Form.h"

class NativeAdForm : public Form {
public:
    /// The back key is off here: a child cannot leave half-way through loading.
    NativeAdForm();
    /// Hides the native ad (at the hand-over the host is asked twice).
    ~NativeAdForm() override;
    bool init() override;

    /// 4 s after the form starts running: it leaves, and the treatment
    /// screen with its case card takes its place.
    void updateComplete(float dt);
};
