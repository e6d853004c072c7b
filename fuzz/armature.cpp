// Armatures (*.ExportJson) through the armature reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/ArmatureDef.h"
#include "fuzz/FuzzQuiet.h"

// Passes each input to the armature parser as a length-bounded view, without a terminating zero,
// and ignores whether parsing succeeded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    engine::armature::ArmatureFileDef file;
    engine::armature::ArmatureFileDef::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                             "fuzz.ExportJson", file);
    return 0;
}
