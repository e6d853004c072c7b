// Timers and per-frame updates, driven by the Director once per frame.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// A scheduled callback; `dt` is the time in seconds since its previous call
/// (or since it was scheduled).
using SchedulerCallback = std::function<void(float dt)>;

/// Timers belong to a target (not owned; a node unschedules itself when it is
/// cleaned up or destroyed) and are named by a key unique per target.
///
/// Timing rules. A timer with interval 0 runs every frame. Otherwise the
/// first call comes `delay` seconds after scheduling when delay > 0, else
/// after one interval; then every interval. Time accumulates, so a timer
/// keeps its phase on uneven frames, but it runs at most once per frame: when
/// a hitch covers several intervals, the skipped calls are dropped (they do
/// not count against the repeat count). `repeat` n means n + 1 calls;
/// kRepeatForever never ends.
///
/// A frame runs the timers (targets in the order they first scheduled, then
/// each target's timers in order), then the per-frame updates by priority
/// (lower first, ties in order of scheduling). Scheduling or unscheduling
/// anything from inside a callback is safe; what is added during a frame
/// first runs on the next frame. A target is kept alive while its callback
/// runs.
class Scheduler : public Ref {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    /// The action manager's priority: it runs after every other update.
    static constexpr int kPrioritySystem = INT_MAX;

    Scheduler();

    /// Adds or replaces the timer `key` of `target`. Intervals and delays in seconds.
    void schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    /// Removes every timer and the per-frame update of `target`.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;

    /// Calls `callback` every frame; replaces an earlier update of the same target.
    void scheduleUpdate(SchedulerCallback callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    /// Pauses or resumes the timers and the update of `target`; paused time does not count.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// Multiplies every dt handed to timers, updates and actions (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Runs one frame of `dt` seconds (before the time scale).
    void update(float dt);

private:
    struct Timer {
        SchedulerCallback callback;
        std::string key;
        double interval = 0;
        double delay = 0;
        double phase = 0;      // time towards the next call
        double sinceLast = 0;  // handed to the callback
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool waitingForDelay = false;
        bool dead = false;
    };
    struct TimerTarget {
        Ref* target = nullptr;  // not owned
        std::vector<std::unique_ptr<Timer>> timers;
        bool paused = false;
        bool dead = false;
        bool hasDead = false;
    };
    struct UpdateEntry {
        SchedulerCallback callback;
        Ref* target = nullptr;  // not owned
        int priority = 0;
        unsigned long long order = 0;
        bool paused = false;
        bool dead = false;
    };

    ~Scheduler() override;

    TimerTarget* findTimers(const Ref* target) const;
    UpdateEntry* findUpdate(const Ref* target) const;
    void runTimer(TimerTarget& owner, Timer& timer, double dt);
    void removeTimerAt(TimerTarget& owner, size_t index);
    void removeTimerTarget(TimerTarget& owner);
    void removeUpdateEntry(UpdateEntry& entry);
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void compact();

    std::vector<std::unique_ptr<TimerTarget>> timerTargets_;
    std::unordered_map<const Ref*, TimerTarget*> timerIndex_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::unordered_map<const Ref*, UpdateEntry*> updateIndex_;
    std::vector<std::unique_ptr<Timer>> deadTimers_;
    std::vector<std::unique_ptr<TimerTarget>> deadTargets_;
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates_;
    unsigned long long nextUpdateOrder_ = 0;
    float timeScale_ = 1;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

}  // namespace engine
