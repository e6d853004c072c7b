// All skeletal animation records, by identifier.
#pragma once

#include <rapidjson/document.h>

#include "Classes/Entity/Ani.h"
#include "Classes/Entity/RecordMap.h"
#include "engine/base/Ref.h"

class AniList : public engine::Ref {
public:
    /// Builds from "Config/Ani.json"'s root (null: an empty list).
    /// Problems go to `sink` (null: logged).
    explicit AniList(const rapidjson::Value* document, const RecordSink* sink = nullptr);
    ~AniList() override;

    void initAniList(const rapidjson::Value* document, const RecordSink* sink = nullptr);
    /// Null when there is no such record (not owned by the caller).
    Ani* getAniByID(int id) const { return anis_.find(id); }
    void releaseItemList() { anis_.clear(); }
    const RecordMap<Ani>& records() const { return anis_; }

private:
    RecordMap<Ani> anis_;
};
