/*
 * Copies one animation record out of its JSON object, passing the record's context to each read.
 */
#include "Classes/Entity/Ani.h"

Ani::Ani(const rapidjson::Value& json, const RecordContext& where) {
    ID = Utils::readInt(json, "ID", where);
    FilePath = Utils::readString(json, "FilePath", where);
    FileName = Utils::readString(json, "FileName", where);
    AniName = Utils::readString(json, "AniName", where);
}
