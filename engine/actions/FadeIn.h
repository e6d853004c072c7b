// Fades a node in to full opacity over a duration.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    /// A FadeOut of the same duration.
    FadeTo* reverse() const override;
    const char* className() const override { return "FadeIn"; }

protected:
    FadeIn() = default;
    ~FadeIn() override;
};

}  // namespace engine
