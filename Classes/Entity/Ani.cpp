/*
 * Fills an animation record field by field; a FilePath that fails the content-name check is
 * reported and stored empty, while the record itself is kept.
 */
#include "Classes/Entity/Ani.h"

#include "engine/base/ContentName.h"

Ani::Ani(const rapidjson::Value& json, const RecordContext& where) {
    ID = Utils::readInt(json, "ID", where);
    FilePath = Utils::readString(json, "FilePath", where);
    if (!engine::isContentName(FilePath)) {
        Utils::report(where, "FilePath", "\"" + FilePath + "\" " + engine::kOutsideAssets);
        FilePath.clear();
    }
    FileName = Utils::readString(json, "FileName", where);
    AniName = Utils::readString(json, "AniName", where);
}
