// Fades a node out to opacity 0 over a duration (it stays visible).
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    /// A FadeIn of the same duration.
    FadeTo* reverse() const override;
    const char* className() const override { return "FadeOut"; }

protected:
    FadeOut() = default;
    ~FadeOut() override;
};

}  // namespace engine
