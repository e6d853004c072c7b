#include "Classes/Entity/RecordProblem.h"

#include "engine/base/JsonLocate.h"
#include "engine/base/JsonRead.h"

std::string RecordProblem::describe(std::string_view text) const {
    std::string position = "1:1";
    if (std::optional<size_t> at = engine::json::locate(text, engine::json::parsePath(key)))
        position = engine::json::textPosition(text, *at);
    std::string out = file + ":" + position + ": ";
    if (!key.empty()) out += key + ": ";
    return out + message;
}
