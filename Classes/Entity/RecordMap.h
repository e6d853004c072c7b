// The ordered id -> record map shared by the item, animation and role lists.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

#include "Classes/Entity/Utils.h"

template <class Record>
class RecordMap {
public:
    /// Rebuilds from a document (an array of objects). A null document
    /// leaves the map empty; a non-array document, an element that is no
    /// object or has no integer "ID" is reported and left out; a repeated
    /// "ID" keeps the first record. Problems go to `sink` (null: logged).
    /// `onAdded(id, index)` runs after each record element with an id, with
    /// the element's index in the document.
    template <class OnAdded>
    void build(const rapidjson::Value* document, const std::string& file, const RecordSink* sink,
               OnAdded onAdded) {
        records_.clear();
        if (!document) return;
        if (!document->IsArray()) {
            Utils::reportFile(file, sink, "must hold a JSON array of records");
            return;
        }
        int index = 0;
        for (const auto& element : document->GetArray()) {
            RecordContext where{file, index++, sink};
            if (!Utils::isRecord(element, where)) continue;
            auto id = element.FindMember("ID");
            if (id == element.MemberEnd() || !id->value.IsInt()) {
                Utils::readInt(element, "ID", where);
                continue;
            }
            if (!records_.count(id->value.GetInt()))
                records_.emplace(id->value.GetInt(), std::make_unique<Record>(element, where));
            else
                Utils::report(where, "ID",
                              "ID " + std::to_string(id->value.GetInt()) +
                                  " repeats an earlier record; the game keeps the first");
            onAdded(id->value.GetInt(), where.index);
        }
    }
    void build(const rapidjson::Value* document, const std::string& file, const RecordSink* sink = nullptr) {
        build(document, file, sink, [](int, int) {});
    }

    /// The record, or null (not owned by the caller).
    Record* find(int id) const {
        auto it = records_.find(id);
        return it == records_.end() ? nullptr : it->second.get();
    }
    void clear() { records_.clear(); }
    /// The records by id, in id order.
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }
    size_t size() const { return records_.size(); }

private:
    std::map<int, std::unique_ptr<Record>> records_;
};
