// Makes a node visible at once.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    /// A Hide.
    ActionInstant* reverse() const override;
    const char* className() const override { return "Show"; }

protected:
    Show() = default;
    ~Show() override;
    void execute() override;
};

}  // namespace engine
