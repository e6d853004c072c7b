// Helpers of the format tests: log capture and fixture files.
#pragma once

#include <string>

#include "support/Fixtures.h"
#include "support/LogCapture.h"

namespace engine::formats::support {

using engine::testing::LogCapture;

/// A fixture's whole text; "" when it is missing.
inline std::string readFixture(const std::string& name) {
    return engine::testing::readWholeFile(engine::testing::fixturesNextTo(__FILE__) + name);
}

}  // namespace engine::formats::support
