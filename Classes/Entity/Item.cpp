/*
 * Reads one tool record and gives checked access to its animation and sound lists. The member and
 * key spellings, such as "MonsterTpye", must match the names in the JSON file.
 */
#include "Classes/Entity/Item.h"

#include "engine/base/Assert.h"

Item::Item(const rapidjson::Value& json, const RecordContext& where) {
    ID = Utils::readInt(json, "ID", where);
    MonsterTpye = Utils::readInt(json, "MonsterTpye", where);
    Tips = Utils::readString(json, "Tips", where);
    TipsPos = Utils::readPoint(json, "TipsPos", where);
    Trigger = Utils::readRect(json, "Trigger", where);
    MoveRange = Utils::readRect(json, "MoveRange", where);
    SoundID = Utils::readIntList(json, "SoundID", where);
    AniID = Utils::readIntList(json, "AniID", where);
    TriggerTpye = Utils::readInt(json, "TriggerTpye", where);
    ConfigPos = Utils::readPoint(json, "ConfigPos", where);
    ProcessId = Utils::readInt(json, "ProcessId", where);
    RoleAniType = Utils::readInt(json, "RoleAniType", where);
    Image = Utils::readString(json, "Image", where);
}

// The list length comes from the record, so a valid enum value can still be out of range: with two
// entries, ITEM_ANI_HIT (2) is reported and gives 0. A caller can't tell that 0 from a listed 0.
int Item::getAniID(EItemAniType type) const {
    if (type < 0 || static_cast<size_t>(type) >= AniID.size()) {
        engine::assertFailed("Classes/Entity/Item", "getAniID", "animation index outside the list");
        return 0;
    }
    return AniID[static_cast<size_t>(type)];
}

int Item::getSoundID(EItemSoundType type) const {
    if (type < 0 || static_cast<size_t>(type) >= SoundID.size()) {
        engine::assertFailed("Classes/Entity/Item", "getSoundID", "sound index outside the list");
        return 0;
    }
    return SoundID[static_cast<size_t>(type)];
}
