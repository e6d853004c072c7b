// Helpers the node tests share: captured log lines and the fixture folder.
#pragma once

#include <string>

#include "support/Fixtures.h"
#include "support/LogCapture.h"

namespace engine::testing {

/// The folder with this module's test pictures and property lists, with a trailing slash.
inline std::string fixturesDir() { return fixturesNextTo(__FILE__); }

inline std::string readFixture(const std::string& name) { return readWholeFile(fixturesDir() + name); }

}  // namespace engine::testing
