// Reads each configuration file once and keeps its parsed document.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Classes/Singleton.h"

class JsonReader : public lum::Singleton<JsonReader, lum::SingletonBase> {
public:
    /// The cached document of `path` (read through the search paths on the
    /// first call), or null when the file is missing or malformed; the
    /// failure is cached too. Valid until the path is purged.
    const rapidjson::Document* open(const std::string& path);
    /// The text of a cached document ("" when none is cached), for telling
    /// where in the file a problem is.
    std::string_view text(const std::string& path) const;
    /// Drops the path's entry; false when it was not cached.
    bool purge(const std::string& path);
    void purgeAll();
    /// Whether the path has an entry (document or cached failure).
    bool isCached(const std::string& path) const { return documents_.count(path) != 0; }

private:
    friend class lum::Singleton<JsonReader, lum::SingletonBase>;
    JsonReader() = default;

    std::map<std::string, std::unique_ptr<rapidjson::Document>> documents_;
    std::map<std::string, std::string> texts_;
};
