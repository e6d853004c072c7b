// Cost of resolving names, and of a durable settings write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

namespace {

// Times file lookup and settings access against real files in scratch folders. Each benchmark
// points the process-wide FileUtils or UserDefault instance at its folder before the loop.
// Afterwards it destroys that instance first and deletes the folder second, so the next benchmark
// starts with neither.
std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mendora-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string(".");
}

void BM_ResolveThroughSearchPaths(benchmark::State& state) {
    std::string root = makeTempDir();
    std::filesystem::create_directories(root + "/Config");
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // lookup.
    std::ofstream(root + "/Config/Item.json") << "[]";
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(root);
    // Only Config was created, so the UI entry cannot supply the file.
    fu->setSearchPaths({"UI", "Config"});
    for (auto _ : state) benchmark::DoNotOptimize(fu->fullPathForFilename("Item.json"));
    FileUtils::destroyInstance();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ResolveThroughSearchPaths);

// One committed, synced transaction per call; the folder's file system
// decides most of the cost (a RAM-backed /tmp hides the fsync).
void BM_SettingWrite(benchmark::State& state) {
    std::string dir = state.range(0) ? std::string(".") : makeTempDir();
    std::string own = dir + "/settings-bench";
    std::filesystem::create_directories(own);
    UserDefault::resetForPath(own);
    UserDefault* ud = UserDefault::getInstance();
    int i = 0;
    // The counter rises on each pass, so no write repeats the value before it.
    for (auto _ : state) ud->setIntegerForKey("counter", ++i);
    UserDefault::destroyInstance();
    std::filesystem::remove_all(own);
    // With in_cwd=1 dir is the working directory itself, so only the settings-bench subfolder is
    // deleted.
    if (!state.range(0)) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingWrite)->Arg(0)->Arg(1)->ArgNames({"in_cwd"});

void BM_SettingRead(benchmark::State& state) {
    std::string dir = makeTempDir();
    UserDefault::resetForPath(dir);
    UserDefault* ud = UserDefault::getInstance();
    // Stored as true while the read's default is false, so the key exists when it is read.
    ud->setBoolForKey("IS_SOUND_ON", true);
    for (auto _ : state) benchmark::DoNotOptimize(ud->getBoolForKey("IS_SOUND_ON", false));
    UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingRead);

}  // namespace
