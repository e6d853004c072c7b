// Encodes synthesised samples as an OGG Vorbis file in memory.
#pragma once

#include <string>

#include "tools/assetgen/Catalog.h"

namespace assetgen {

class OggWriter {
public:
    /// Variable bit rate quality, -0.1 (smallest) .. 1.0 (best).
    static constexpr float kQuality = 0.4f;

    /// The whole file for `sound` into `out`; false with `error` when the
    /// sound is empty or the encoder refuses its rate or channel count.
    static bool encode(const Sound& sound, std::string& out, std::string& error);
};

}  // namespace assetgen
