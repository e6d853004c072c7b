// Helpers of the format tests: log capture, fixture files, hostile input.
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

/// Arrays inside arrays, deeper than any stack would hold as recursion.
inline std::string deepArrays() {
    constexpr size_t kDepth = 1000000;
    return std::string(kDepth, '[') + std::string(kDepth, ']');
}

}  // namespace engine::formats::support
