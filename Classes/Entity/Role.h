// One patient, read from a record of "Config/Role.json".
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Classes/Entity/Utils.h"

class Role {
public:
    explicit Role(const rapidjson::Value& json, const RecordContext& where = {});
    virtual ~Role() = default;

    /// Entry of "Ani" (ERoleExpression, 0..4); out of range is reported and gives 0.
    int getAniID(int expression) const;
    /// Entry of "ItemID"; out of range is reported and gives 0.
    int getItemID(int index) const;
    /// Entry of "InsideItemID"; out of range is reported and gives 0.
    int getInsideItemID(int index) const;

    int ID = 0;         ///< EGameRoleType
    bool Lock = false;  ///< cleared by a stored unlock or by finishing the previous role
    std::string CheckImg;
    std::string unCheckImg;
    std::vector<int> Ani;
    std::string CaseImg;
    std::string PerfectImg;
    std::vector<int> ItemID;        ///< main tray, in tray order
    std::vector<int> InsideItemID;  ///< zoom-view tray
    int ItemNum = 0;                ///< tools that must be used up to finish
    bool HaveInsideItem = false;
    std::vector<engine::Vec2> InitPos;
    std::vector<engine::Vec2> StarPos;
    std::vector<engine::Vec2> ZoomItemPos;
    std::vector<engine::Vec2> ZoomStarPos;
};
