// A few threads that run jobs handed to them, first come first served.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Jobs run on the pool's threads in the order they were posted, as many at
/// once as there are threads. Jobs must not touch GL or the scene graph.
/// Destroying the pool drops the jobs not yet started and waits for the
/// running ones.
class WorkerPool {
public:
    /// How the pool's threads share the cores with the rest of the program.
    enum class Priority {
        Normal,
        /// Below the program's other threads (where the system lets a thread
        /// lower itself): work done ahead of need that must not slow what
        /// runs now, such as decoding pictures while the window opens.
        Background,
    };

    /// `threads` threads; 0 means one per core this process may run on.
    explicit WorkerPool(int threads = 0, Priority priority = Priority::Normal);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);
    int threadCount() const { return static_cast<int>(threads_.size()); }

    /// The cores this process may run on (its CPU affinity), at least 1.
    static int availableCores();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
