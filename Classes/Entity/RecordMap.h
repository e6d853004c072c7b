// The ordered id -> record map shared by the item, animation and role lists.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

#include "Classes/Entity/Utils.h"
#include "engine/base/Log.h"

template <class Record>
class RecordMap {
public:
    /// Rebuilds from a document (an array of objects). A null or non-array
    /// document leaves the map empty; an element that is no object is logged
    /// and skipped; a repeated "ID" keeps the first record. `onAdded` runs
    /// after each record element, with its id.
    template <class OnAdded>
    void build(const rapidjson::Value* document, const std::string& file, OnAdded onAdded) {
        records_.clear();
        if (!document) return;
        if (!document->IsArray()) {
            engine::log("%s: the document is not an array of records", file.c_str());
            return;
        }
        int index = 0;
        for (const auto& element : document->GetArray()) {
            RecordContext where{file, index++};
            if (!Utils::isRecord(element, where)) continue;
            int id = Utils::readInt(element, "ID", where);
            if (!records_.count(id))
                records_.emplace(id, std::make_unique<Record>(element, where));
            else
                engine::log("%s: record %d: \"ID\" %d repeats an earlier record and is ignored", file.c_str(),
                            where.index, id);
            onAdded(id);
        }
    }
    void build(const rapidjson::Value* document, const std::string& file) {
        build(document, file, [](int) {});
    }

    /// The record, or null (not owned by the caller).
    Record* find(int id) const {
        auto it = records_.find(id);
        return it == records_.end() ? nullptr : it->second.get();
    }
    void clear() { records_.clear(); }
    size_t size() const { return records_.size(); }

private:
    std::map<int, std::unique_ptr<Record>> records_;
};
