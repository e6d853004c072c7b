// Particle files (.plist) through the emitter reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/EmitterDef.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    engine::EmitterDef emitter;
    // The length travels with the pointer, because fuzz input has no terminating zero and may hold
    // zero bytes.
    engine::EmitterDef::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.plist",
                              emitter);
    // The parse result is ignored, so rejected input reaches this calculation too.
    emitter.effectiveEmissionRate();
    return 0;
}
