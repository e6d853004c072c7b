// One treatment tool, read from a record of "Config/Item.json".
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Classes/Entity/GameEnums.h"
#include "Classes/Entity/Utils.h"

class Item {
public:
    explicit Item(const rapidjson::Value& json, const RecordContext& where = {});
    virtual ~Item() = default;

    /// Entry of "AniID"; an index outside the list is reported and gives 0.
    int getAniID(EItemAniType type) const;
    /// Entry of "SoundID"; an index outside the list is reported and gives 0.
    int getSoundID(EItemSoundType type) const;

    int ID = 0;           ///< EGameItemType
    int TriggerTpye = 0;  ///< kept; nothing depends on it
    int MonsterTpye = 0;  ///< EGameMonsterType the tool treats
    std::string Tips;     ///< tip picture frame
    engine::Vec2 TipsPos;
    engine::Rect Trigger;    ///< trigger area relative to the tool picture
    engine::Rect MoveRange;  ///< where the tool may be dragged
    std::vector<int> SoundID;
    std::vector<int> AniID;
    engine::Vec2 ConfigPos;  ///< offset from the monster it treats
    int ProcessId = 0;       ///< EGameItemHitProcessId
    int RoleAniType = 0;     ///< ERoleExpression shown while in use
    std::string Image;       ///< tray picture frame
};
