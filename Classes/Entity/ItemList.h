// All tools, by identifier.
#pragma once

#include <rapidjson/document.h>

#include "Classes/Entity/Item.h"
#include "Classes/Entity/RecordMap.h"
#include "engine/base/Ref.h"

class ItemList : public engine::Ref {
public:
    /// Builds from "Config/Item.json"'s root (null: an empty list).
    /// Problems go to `sink` (null: logged).
    explicit ItemList(const rapidjson::Value* document, const RecordSink* sink = nullptr);
    ~ItemList() override;

    void initItemList(const rapidjson::Value* document, const RecordSink* sink = nullptr);
    /// Null when there is no such tool (not owned by the caller).
    Item* getItemByID(int id) const { return items_.find(id); }
    void releaseItemList() { items_.clear(); }
    const RecordMap<Item>& records() const { return items_; }

private:
    RecordMap<Item> items_;
};
