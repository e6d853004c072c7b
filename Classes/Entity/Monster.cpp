/*
 * Copies one blemish record from JSON. The view number is taken as read; the list that builds
 * these objects checks its range beforehand, and files each one by its view and type.
 */
#include "Classes/Entity/Monster.h"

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
