#include "Classes/JsonReader.h"

#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

const rapidjson::Document* JsonReader::open(const std::string& path) {
    auto it = documents_.find(path);
    if (it != documents_.end()) return it->second.get();

    auto* files = engine::FileUtils::getInstance();
    std::string text = files->getStringFromFile(path);
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text.c_str(), text.size());
    if (document->HasParseError()) {
        if (text.empty())
            engine::log("%s: configuration file is missing or empty", path.c_str());
        else
            engine::log("%s: JSON error at offset %zu: %s", path.c_str(), document->GetErrorOffset(),
                        rapidjson::GetParseError_En(document->GetParseError()));
        document.reset();
    }
    return documents_.emplace(path, std::move(document)).first->second.get();
}

bool JsonReader::purge(const std::string& path) { return documents_.erase(path) != 0; }

void JsonReader::purgeAll() { documents_.clear(); }
