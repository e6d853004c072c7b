// Knows where each configuration file lives and hands out its document.
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "Classes/Entity/RecordProblem.h"
#include "Classes/Singleton.h"

class ConfigDataCenter : public lum::Singleton<ConfigDataCenter, lum::SingletonBase> {
public:
    ~ConfigDataCenter() override;

    // Each returns the cached document, or null when its file is missing or malformed.
    const rapidjson::Document* messageBox();
    const rapidjson::Document* item();
    /// The monster file of a role (0..5); any other value gives role 0's file.
    const rapidjson::Document* monster(int role);
    const rapidjson::Document* animation();
    const rapidjson::Document* role();
    const rapidjson::Document* gather();
    const rapidjson::Document* text();

    void purgeMessageBox();
    void purgeItem();
    /// Drops the file of the role last passed to monster().
    void purgeMonster();
    void purgeAnimation();
    void purgeRole();
    void purgeGather();
    void purgeText();

    static std::string monsterPath(int role);
    /// Logs a record reader's problem at its line and column in the cached
    /// file, in the words the content check prints.
    static const RecordSink& problemSink();

private:
    friend class lum::Singleton<ConfigDataCenter, lum::SingletonBase>;
    ConfigDataCenter() = default;

    std::string lastMonsterPath_ = "Config/Monster.json";
};
