// The configuration records: one file's text through the configuration
// parse step into every record list, each problem placed in the text as the
// game and the check place it, and the text formats of their fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Classes/Entity/AniList.h"
#include "Classes/Entity/ItemList.h"
#include "Classes/Entity/MonsterList.h"
#include "Classes/Entity/RoleList.h"
#include "Classes/Entity/TextFormat.h"
#include "Classes/Entity/Utils.h"
#include "engine/base/Assert.h"
#include "engine/base/JsonLocate.h"
#include "engine/base/JsonRead.h"
#include "engine/platform/UserDefault.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    static const bool setUp = [] {
        engine::setAssertFatal(false);
        // Role unlocks are read from the stored settings: a store of its own.
        engine::UserDefault::resetForPath("/tmp/mendora-fuzz-config");
        return true;
    }();
    (void)setUp;
    std::string text(reinterpret_cast<const char*>(data), size);
    rapidjson::Document doc;
    if (engine::json::parseDocument(doc, text, "configuration", "fuzz.json")) {
        // Made as the player makes them: new, then released when done.
        const RecordSink sink = [&text](const RecordProblem& problem) { (void)problem.describe(text); };
        auto* items = new ItemList(&doc, &sink);
        auto* anis = new AniList(&doc, &sink);
        auto* roles = new RoleList(&doc, &sink);
        auto* monsters = new MonsterList();
        monsters->initMonsterList(&doc, "fuzz.json", &sink);
        for (int id = -1; id < 8; ++id) roles->reloadIsLock(id);
        for (engine::Ref* list : {static_cast<engine::Ref*>(items), static_cast<engine::Ref*>(anis),
                                  static_cast<engine::Ref*>(roles), static_cast<engine::Ref*>(monsters)})
            list->release();
    }
    (void)TextFormat::point(text);
    (void)TextFormat::rect(text);
    (void)TextFormat::intList(text);
    (void)TextFormat::pointList(text);
    // Places of paths the text itself suggests, in a text that may not be JSON.
    (void)engine::json::locate(text, engine::json::parsePath(text.substr(0, 64)));
    Utils::parsePoint(text);
    Utils::parseRect(text);
    Utils::SplitStringToInt(text, ",");
    Utils::SplitStringToVec2(text, ";");
    return 0;
}
