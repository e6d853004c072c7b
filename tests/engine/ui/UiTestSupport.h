// Helpers of the ui tests: log capture and fixture files.
#pragma once

#include <string>

#include "support/Fixtures.h"
#include "support/LogCapture.h"

namespace engine::ui::support {

using engine::testing::LogCapture;

/// The folder of this module's fixtures, with a trailing slash.
inline std::string fixturesDir() { return engine::testing::fixturesNextTo(__FILE__); }

/// A fixture's whole text; "" when it is missing.
inline std::string readFixture(const std::string& name) {
    return engine::testing::readWholeFile(fixturesDir() + name);
}

}  // namespace engine::ui::support
