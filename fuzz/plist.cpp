// Property lists (XML) through the one property-list parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/PlistValue.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    std::string error;
    engine::PlistValue::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
