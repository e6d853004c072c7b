/*
 * Fills a role's public fields from one JSON object and gives range-checked access to its id
 * lists. The constructor takes every value through the Utils readers, passing `where` along so
 * that a bad value is reported by file and record index. The getters share one checking helper.
 */
#include "Classes/Entity/Role.h"

#include "engine/base/Assert.h"

namespace {
// An index must be below both the list's size and `limit`. The negative test comes first, so the
// casts to size_t only see values they can hold.
int entry(const std::vector<int>& list, int index, size_t limit, const char* function) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() || static_cast<size_t>(index) >= limit) {
        engine::assertFailed("Classes/Entity/Role", function, "index outside the list");
        return 0;
    }
    return list[static_cast<size_t>(index)];
}
}  // namespace

Role::Role(const rapidjson::Value& json, const RecordContext& where) {
    ID = Utils::readInt(json, "ID", where);
    Lock = Utils::readFlag(json, "Lock", where);
    CheckImg = Utils::readString(json, "CheckImg", where);
    unCheckImg = Utils::readString(json, "unCheckImg", where);
    Ani = Utils::readIntList(json, "Ani", where);
    CaseImg = Utils::readString(json, "CaseImg", where);
    PerfectImg = Utils::readString(json, "PerfectImg", where);
    ItemID = Utils::readIntList(json, "ItemID", where);
    InsideItemID = Utils::readIntList(json, "InsideItemID", where);
    ItemNum = Utils::readInt(json, "ItemNum", where);
    HaveInsideItem = Utils::readFlag(json, "HaveInsideItem", where);
    InitPos = Utils::readPointList(json, "InitPos", where);
    StarPos = Utils::readPointList(json, "StarPos", where);
    ZoomItemPos = Utils::readPointList(json, "ZoomItemPos", where);
    ZoomStarPos = Utils::readPointList(json, "ZoomStarPos", where);
}

// At most five entries count, however long "Ani" is; with only three entries, index 3 is already
// reported and gives 0.
int Role::getAniID(int expression) const { return entry(Ani, expression, 5, "getAniID"); }

int Role::getItemID(int index) const { return entry(ItemID, index, ItemID.size(), "getItemID"); }

int Role::getInsideItemID(int index) const {
    return entry(InsideItemID, index, InsideItemID.size(), "getInsideItemID");
}
