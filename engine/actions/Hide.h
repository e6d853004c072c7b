// Makes a node invisible at once.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    /// A Show.
    ActionInstant* reverse() const override;
    const char* className() const override { return "Hide"; }

protected:
    Hide() = default;
    ~Hide() override;
    void execute() override;
};

}  // namespace engine
