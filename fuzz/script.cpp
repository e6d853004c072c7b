// Input scripts through the script parser.
#include "app/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    app::Script script;
    std::string error;
    // The length is passed explicitly, because the input has no terminating zero and may itself
    // contain zero bytes.
    app::Script::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.mendora", script, error);
    return 0;
}
