// One skeletal animation record of "Config/Ani.json".
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "Classes/Entity/Utils.h"

class Ani {
public:
    explicit Ani(const rapidjson::Value& json, const RecordContext& where = {});
    virtual ~Ani() = default;

    int ID = 0;
    std::string FilePath;  ///< armature description file
    std::string FileName;  ///< armature name inside it
    std::string AniName;   ///< movement to play
};
