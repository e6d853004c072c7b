/*
 * Turns a monster file into Monster objects: readAll() walks the array in file order, and the
 * constructor reads the fields of each element that is a record. A bad element costs only itself,
 * as the ones after it are still read.
 */
#include "Classes/Entity/Monster.h"

#include "Classes/Entity/GameEnums.h"

Monster::Monster(const rapidjson::Value& json, const RecordContext& where) {
    SceneID = Utils::readInt(json, "SceneID", where);
    Type = Utils::readInt(json, "Type", where);
    ID = Utils::readInt(json, "ID", where);
    Picture = Utils::readString(json, "Picture", where);
    Pos = Utils::readPoint(json, "Pos", where);
    Visible = Utils::readFlag(json, "Visible", where);
    DoneNum = Utils::readInt(json, "DoneNum", where);
    Flag = Utils::readInt(json, "Flag", where);
    Rotation = Utils::readInt(json, "Rotation", where);
    AniID = Utils::readInt(json, "AniID", where);
    LastOpacity = Utils::readInt(json, "LastOpacity", where);
    InitOpacity = Utils::readInt(json, "InitOpacity", where);
}

std::vector<std::unique_ptr<Monster>> Monster::readAll(const rapidjson::Value* document,
                                                       const std::string& file, const RecordSink* sink,
                                                       std::vector<int>* indices) {
    std::vector<std::unique_ptr<Monster>> monsters;
    // A null document gives an empty result without a report, unlike a non-array one.
    if (!document) return monsters;
    if (!document->IsArray()) {
        Utils::reportFile(file, sink, "must hold a JSON array of records");
        return monsters;
    }
    int index = 0;
    for (const auto& element : document->GetArray()) {
        // The index advances for skipped elements too, so reports name the position in the file.
        RecordContext where{file, index++, sink};
        if (!Utils::isRecord(element, where)) continue;
        auto monster = std::make_unique<Monster>(element, where);
        if (monster->SceneID < 0 || monster->SceneID >= MONSTER_SCENE_COUNT) {
            Utils::report(where, "SceneID", "must be a view from 0 to 3; the monster is left out");
            continue;
        }
        monsters.push_back(std::move(monster));
        // Stays parallel to the result: if element 1 of three is left out, 0 and 2 are appended.
        if (indices) indices->push_back(where.index);
    }
    return monsters;
}
