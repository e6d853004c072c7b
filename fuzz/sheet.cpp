// Sprite sheets (.plist) through the sheet reader, and its "{{x,y},{w,h}}" texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/SpriteSheetDef.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    // The same bytes go to all three readers, whatever the earlier ones made of them, so one input
    // can be a whole sheet, a rectangle text or a point text.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SpriteSheetDef sheet;
    engine::SpriteSheetDef::parse(text, "fuzz.plist", sheet);
    engine::Rect rect;
    engine::SpriteSheetDef::parseRect(text, rect);
    engine::Vec2 point;
    engine::SpriteSheetDef::parsePoint(text, point);
    return 0;
}
