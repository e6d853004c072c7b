// Shared set-up of the fuzz targets: the engine's log goes nowhere (a
// hostile input logs on every run, and printing would be most of the work).
#pragma once

#include <string>

#include "engine/base/Log.h"

namespace fuzz {

inline void quiet() {
    static const bool once = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)once;
}

}  // namespace fuzz
