// Layouts (UI/*.json) through the layout reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/WidgetDef.h"
#include "fuzz/FuzzQuiet.h"

// Feeds raw bytes to the layout parser alone; no widgets are built from the result, and a rejected
// input also returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    engine::ui::LayoutDef layout;
    engine::ui::LayoutDef::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json",
                                 layout);
    return 0;
}
