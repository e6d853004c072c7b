/*
 * Parses configuration files on demand and keeps two maps by path: the parsed document, or null
 * after a failed read, and the source text. Later opens are answered from the first map until a
 * purge drops both entries.
 */
#include "Classes/JsonReader.h"

#include "engine/base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

const rapidjson::Document* JsonReader::open(const std::string& path) {
    auto it = documents_.find(path);
    if (it != documents_.end()) return it->second.get();

    auto* files = engine::FileUtils::getInstance();
    std::string text = files->getStringFromFile(path);
    auto document = std::make_unique<rapidjson::Document>();
    if (text.empty()) {
        engine::log("%s: configuration file is missing or empty", path.c_str());
        document.reset();
    } else if (!engine::json::parseDocument(*document, text, "configuration", path)) {
        document.reset();
    }
    // Only a good document keeps its text, so text() gives an empty view for a cached failure.
    if (document) texts_[path] = std::move(text);
    return documents_.emplace(path, std::move(document)).first->second.get();
}

std::string_view JsonReader::text(const std::string& path) const {
    auto it = texts_.find(path);
    // The view points into the stored string and dies with it on a purge.
    return it == texts_.end() ? std::string_view() : std::string_view(it->second);
}

bool JsonReader::purge(const std::string& path) {
    texts_.erase(path);
    return documents_.erase(path) != 0;
}

void JsonReader::purgeAll() {
    documents_.clear();
    texts_.clear();
}
