// Tints a node to a colour over a duration.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    /// Has no meaning for an absolute colour: asserts and returns a copy.
    TintTo* reverse() const override;
    const char* className() const override { return "TintTo"; }

protected:
    TintTo() = default;
    ~TintTo() override;

    Color3B to_;
    Color3B from_;
};

}  // namespace engine
