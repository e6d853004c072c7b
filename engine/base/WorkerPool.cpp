#include "engine/base/WorkerPool.h"

#include <sched.h>
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// Linux lets a thread lower its own priority; elsewhere the pool runs as is.
void lowerThisThread() {
#ifdef __linux__
    // Nice 10: about a tenth of a core that a thread at the normal level
    // wants too. Not the lowest level: the niceness counts against every
    // program on the machine, and on one kept busy by others a thread at
    // 19 would get almost nothing while the main thread waits for it.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace

WorkerPool::WorkerPool(int threads, Priority priority) {
    if (threads <= 0) threads = availableCores();
    threads_.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this, priority] {
            if (priority == Priority::Background) lowerThisThread();
            run();
        });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is tested before sleeping and after each wake-up, so an earlier post
            // is not missed.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex free, so other threads can take jobs meanwhile and a job may itself
        // post.
        job();
    }
}

int WorkerPool::availableCores() {
#ifndef __EMSCRIPTEN__
    // The cores this process may run on, which a container or taskset limits.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
#endif
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace engine
