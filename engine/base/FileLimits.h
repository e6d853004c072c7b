// The largest file read whole: the engine's file reads and the content
// check refuse larger ones in the same words.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// No content file comes near it (the largest picture is under 1 MiB).
inline constexpr size_t kMaxFileBytes = size_t{32} << 20;

/// What is said of a file over kMaxFileBytes.
inline std::string fileTooLargeText() {
    return "larger than the " + std::to_string(kMaxFileBytes >> 20) + " MiB a file may be";
}

}  // namespace engine
