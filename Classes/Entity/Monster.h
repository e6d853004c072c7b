// One blemish on a view, read from a role's monster file.
#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Entity/Utils.h"

class Monster {
public:
    explicit Monster(const rapidjson::Value& json, const RecordContext& where = {});
    virtual ~Monster() = default;

    /// Every monster of a role's monster file, in file order. A non-array
    /// document, an element that is no object, and a record whose "SceneID"
    /// is outside 0..3 are reported (to `sink`, null: logged) and left out.
    /// `indices`, when given, receives each monster's element index.
    static std::vector<std::unique_ptr<Monster>> readAll(const rapidjson::Value* document,
                                                         const std::string& file,
                                                         const RecordSink* sink = nullptr,
                                                         std::vector<int>* indices = nullptr);

    int SceneID = 0;  ///< EGameMonsterScene, 0..3
    int Type = 0;     ///< EGameMonsterType
    int ID = 0;       ///< unique within its view and type
    std::string Picture;
    engine::Vec2 Pos;
    bool Visible = false;
    int DoneNum = 0;   ///< hits that finish it
    int Flag = 0;      ///< per-type parameter (a marker's view, the zoom path)
    int Rotation = 0;  ///< degrees; the bacteria path selector
    int AniID = 0;
    int LastOpacity = 0;
    int InitOpacity = 0;
};
