// Jobs run once each, in order on one thread and side by side on several;
// going away drops what has not started and waits for what has. The
// ThreadSanitizer build runs these too (scripts/test.sh tsan), so a job's
// results are handed back through a Gate or an atomic, never a plain field.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/WorkerPool.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using engine::WorkerPool;

namespace {

constexpr auto kPatience = std::chrono::seconds(20);

// A count that threads raise and a waiter can wait on, with a time limit so
// a pool that runs too little fails the test instead of hanging it.
class Gate {
public:
    void arrive() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
        }
        changed_.notify_all();
    }
    bool waitFor(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return count_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

TEST(WorkerPool, EveryJobRunsOnceOnOneThreadInPostOrder) {
    std::vector<int> order;  // only the pool's one thread writes it
    Gate done;
    {
        WorkerPool pool(1);
        for (int i = 0; i < 100; ++i) {
            pool.post([&order, &done, i] {
                order.push_back(i);
                done.arrive();
            });
        }
        ASSERT_TRUE(done.waitFor(100));
    }
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(WorkerPool, ManyThreadsRunEveryJobExactlyOnce) {
    constexpr int kJobs = 2000;
    std::vector<std::atomic<int>> runs(kJobs);
    Gate done;
    {
        WorkerPool pool(4);
        EXPECT_EQ(pool.threadCount(), 4);
        for (int i = 0; i < kJobs; ++i) {
            pool.post([&runs, &done, i] {
                runs[static_cast<size_t>(i)].fetch_add(1);
                done.arrive();
            });
        }
        ASSERT_TRUE(done.waitFor(kJobs));
    }
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "job " << i;
}

TEST(WorkerPool, AsManyJobsRunAtOnceAsThereAreThreads) {
    // Each job waits until all three have started: fewer threads than jobs
    // at work would leave the gate short and the wait would time out.
    Gate started;
    Gate finished;
    WorkerPool pool(3);
    for (int i = 0; i < 3; ++i) {
        pool.post([&] {
            started.arrive();
            if (started.waitFor(3)) finished.arrive();
        });
    }
    EXPECT_TRUE(finished.waitFor(3));
}

TEST(WorkerPool, AJobMayPostAnother) {
    Gate done;
    WorkerPool pool(2);
    pool.post([&] { pool.post([&] { done.arrive(); }); });
    EXPECT_TRUE(done.waitFor(1));
}

TEST(WorkerPool, GoingAwayWaitsForTheRunningJobAndDropsTheRest) {
    Gate running;
    Gate release;
    std::atomic<bool> runningJobFinished{false};
    std::atomic<int> laterJobsRun{0};
    auto pool = std::make_unique<WorkerPool>(1);
    pool->post([&] {
        running.arrive();
        release.waitFor(1);
        runningJobFinished = true;
    });
    for (int i = 0; i < 10; ++i) pool->post([&] { ++laterJobsRun; });
    ASSERT_TRUE(running.waitFor(1));

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        pool.reset();
        destroyed = true;
    });
    // The destructor must still be waiting for the job it cannot cut short.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(destroyed.load());
    release.arrive();
    destroyer.join();

    EXPECT_TRUE(runningJobFinished.load());
    EXPECT_EQ(laterJobsRun.load(), 0);
}

TEST(WorkerPool, ZeroThreadsMeansOnePerAvailableCore) {
    ASSERT_GE(WorkerPool::availableCores(), 1);
    WorkerPool pool(0);
    EXPECT_EQ(pool.threadCount(), WorkerPool::availableCores());
}

#ifdef __linux__
// A background pool's threads sit below the one that made the pool, which
// keeps its own priority; a normal pool's threads are at that priority.
TEST(WorkerPool, BackgroundThreadsRunBelowTheRestOfTheProgram) {
    auto niceOfThisThread = [] {
        errno = 0;
        return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    };
    const int own = niceOfThisThread();
    if (own >= 10) GTEST_SKIP() << "the tests run at a low priority already";
    struct Case {
        WorkerPool::Priority priority;
        bool lower;
    };
    for (const Case c :
         {Case{WorkerPool::Priority::Background, true}, Case{WorkerPool::Priority::Normal, false}}) {
        std::vector<std::atomic<int>> seen(2);
        Gate done;
        {
            WorkerPool pool(2, c.priority);
            for (int i = 0; i < 2; ++i)
                pool.post([&, i] {
                    seen[static_cast<size_t>(i)] = niceOfThisThread();
                    done.arrive();
                });
            ASSERT_TRUE(done.waitFor(2));
        }
        for (const auto& nice : seen) {
            if (c.lower)
                EXPECT_GT(nice.load(), own);
            else
                EXPECT_EQ(nice.load(), own);
        }
    }
    EXPECT_EQ(niceOfThisThread(), own);
}
#endif

}  // namespace
