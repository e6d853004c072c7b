// Sprite sheets whose pictures are decoded on worker threads ahead of use.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/WorkerPool.h"

namespace engine {

/// Reads the listed sheets' descriptions at once (main thread, problems
/// logged there) and decodes all their pictures on a small pool of worker
/// threads, in list order. add() then puts a sheet into the sprite-frame
/// cache, waiting for its pixels if they are not ready, so the calling (GL)
/// thread decodes no PNG itself; the texture takes the pixels to GL when a
/// frame first draws it (on that thread, as the frame is drawn). While
/// the preloader lives, the sprite-frame cache takes any listed sheet asked
/// for from it. Main thread, GL context needed for add().
class SheetPreloader {
public:
    /// `threads`: the pool's size; 0 means one fewer than the cores the
    /// process may run on (the GL thread, which uploads, keeps one), at
    /// least one, at most kMaxThreads.
    explicit SheetPreloader(const std::vector<std::string>& plists, int threads = 0);
    ~SheetPreloader();
    SheetPreloader(const SheetPreloader&) = delete;
    SheetPreloader& operator=(const SheetPreloader&) = delete;

    static constexpr int kMaxThreads = 4;

    /// True when `plist` is one of the listed sheets and not added yet.
    bool has(const std::string& plist) const;
    /// Adds the sheet's frames to the sprite-frame cache (true when they are
    /// there now). A sheet not in the list is loaded the ordinary way. A
    /// picture that could not be read is logged with its name, as it would
    /// be when loaded directly, and gives false.
    bool add(const std::string& plist);

    /// Decoding forced onto the thread that calls add(), with no workers
    /// (for comparing against the old way of loading); off by default.
    static void setSynchronous(bool synchronous);
    static bool isSynchronous();
    /// Wall time add() spent waiting for workers, seconds (for benchmarks).
    static double waitSeconds();

private:
    struct Sheet;
    void decode(Sheet& sheet) const;

    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::mutex mutex_;
    std::condition_variable decoded_;
    // Last: destroyed first, so no job outlives the sheets it fills.
    std::unique_ptr<WorkerPool> pool_;
};

}  // namespace engine
