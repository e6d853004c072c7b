/*
 * Maps each configuration document to its path and forwards opening and purging to the shared
 * JsonReader, so the class holds no document itself. Its one piece of state is the monster path
 * last opened, which monster() writes and purgeMonster() reads. Code that builds records can pass
 * problemSink() along with a document to have problems logged against that file's text.
 */
#include "Classes/ConfigDataCenter.h"

#include "Classes/JsonReader.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kMessageBox = "Config/messageBox.json";
constexpr const char* kItem = "Config/Item.json";
constexpr const char* kAnimation = "Config/Ani.json";
constexpr const char* kRole = "Config/Role.json";
constexpr const char* kGather = "Config/gather.json";
constexpr const char* kText = "text.json";

JsonReader* reader() { return JsonReader::getInstance(); }
}  // namespace

ConfigDataCenter::~ConfigDataCenter() { reader()->purgeAll(); }

std::string ConfigDataCenter::monsterPath(int role) {
    // Role 3 gives "Config/Monster3.json"; 0, -1 and 6 all fall through to the unnumbered file.
    if (role >= 1 && role <= 5) return "Config/Monster" + std::to_string(role) + ".json";
    return "Config/Monster.json";
}

const RecordSink& ConfigDataCenter::problemSink() {
    // Static, so callers may keep a pointer to the sink beyond the call.
    static const RecordSink sink = [](const RecordProblem& problem) {
        engine::log("%s", problem.describe(reader()->text(problem.file)).c_str());
    };
    return sink;
}

const rapidjson::Document* ConfigDataCenter::messageBox() { return reader()->open(kMessageBox); }
const rapidjson::Document* ConfigDataCenter::item() { return reader()->open(kItem); }
const rapidjson::Document* ConfigDataCenter::monster(int role) {
    // Stored before opening, so purgeMonster() targets this file even when open() returns null.
    lastMonsterPath_ = monsterPath(role);
    return reader()->open(lastMonsterPath_);
}
const rapidjson::Document* ConfigDataCenter::animation() { return reader()->open(kAnimation); }
const rapidjson::Document* ConfigDataCenter::role() { return reader()->open(kRole); }
const rapidjson::Document* ConfigDataCenter::gather() { return reader()->open(kGather); }
const rapidjson::Document* ConfigDataCenter::text() { return reader()->open(kText); }

void ConfigDataCenter::purgeMessageBox() { reader()->purge(kMessageBox); }
void ConfigDataCenter::purgeItem() { reader()->purge(kItem); }
void ConfigDataCenter::purgeMonster() { reader()->purge(lastMonsterPath_); }
void ConfigDataCenter::purgeAnimation() { reader()->purge(kAnimation); }
void ConfigDataCenter::purgeRole() { reader()->purge(kRole); }
void ConfigDataCenter::purgeGather() { reader()->purge(kGather); }
void ConfigDataCenter::purgeText() { reader()->purge(kText); }
