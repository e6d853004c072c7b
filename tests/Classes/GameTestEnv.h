// Points the engine's files and settings at a test's own folders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Classes/ConfigDataCenter.h"
#include "Classes/JsonReader.h"
#include "engine/base/Assert.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

/// A fixture whose asset root is tests/Classes/fixtures (with "Config"
/// searched like the game does) and whose writable folder is a fresh
/// temporary directory, so stored settings start empty.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dataDir_ =
            fs::temp_directory_path() / ("mendora-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(MENDORA_TEST_FIXTURES);
        files->addSearchPath("Config");
        files->setWritablePath(dataDir_.string());
        engine::UserDefault::resetForPath(dataDir_.string());
        wasFatal_ = engine::isAssertFatal();
        engine::setAssertFatal(false);
    }
    void TearDown() override {
        engine::setAssertFatal(wasFatal_);
        ConfigDataCenter::destroyInstance();
        JsonReader::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(dataDir_);
    }

    std::filesystem::path dataDir_;
    bool wasFatal_ = true;
};
