#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/RefPtr.h"

namespace engine {

namespace {

// Sums of frame times drift by a few ulps; a timer due within this much of
// now is due now, so a 0.5 s timer on 1/60 s frames fires on frame 30.
constexpr double kDueEpsilon = 1e-5;

}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::TimerTarget* Scheduler::findTimers(const Ref* target) const {
    auto it = timerIndex_.find(target);
    return it == timerIndex_.end() ? nullptr : it->second;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const {
    auto it = updateIndex_.find(target);
    return it == updateIndex_.end() ? nullptr : it->second;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!ENGINE_CHECK(target != nullptr, "schedule without a target")) return;
    if (!ENGINE_CHECK(callback != nullptr, "schedule with an empty callback")) return;

    // A new timer under an existing key replaces it. The old one is only
    // marked while a pass runs: it may be the callback on the stack. Outside
    // a pass, removing a target's only timer removes the target too, so look
    // the target up again afterwards.
    unschedule(key, target);
    TimerTarget* owner = findTimers(target);
    if (!owner) {
        auto created = std::make_unique<TimerTarget>();
        created->target = target;
        created->paused = paused;
        owner = created.get();
        timerTargets_.push_back(std::move(created));
        timerIndex_.emplace(target, owner);
    }

    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0;
    owner->timers.push_back(std::move(timer));
}

void Scheduler::removeTimerAt(TimerTarget& owner, size_t index) {
    if (updating_) {
        owner.timers[index]->dead = true;
        owner.hasDead = true;
        needsCompaction_ = true;
        return;
    }
    // Taken out before it dies: its callback may own objects whose destructors
    // call back into the scheduler, which must then find it consistent.
    std::unique_ptr<Timer> dying = std::move(owner.timers[index]);
    owner.timers.erase(owner.timers.begin() + static_cast<std::ptrdiff_t>(index));
    if (owner.timers.empty()) removeTimerTarget(owner);
}

void Scheduler::removeTimerTarget(TimerTarget& owner) {
    // Out of the index at once: a new object at the same address must not
    // find it. The shell leaves timerTargets_ at the next compaction, so
    // removing many targets costs no search through the list.
    timerIndex_.erase(owner.target);
    owner.dead = true;
    needsCompaction_ = true;
    if (updating_) {
        for (auto& timer : owner.timers) timer->dead = true;
        return;
    }
    std::vector<std::unique_ptr<Timer>> dying;
    dying.swap(owner.timers);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    TimerTarget* owner = findTimers(target);
    if (!owner) return;
    for (size_t i = 0; i < owner->timers.size(); ++i) {
        if (!owner->timers[i]->dead && owner->timers[i]->key == key) {
            removeTimerAt(*owner, i);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (TimerTarget* owner = findTimers(target)) removeTimerTarget(*owner);
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    while (!timerIndex_.empty()) removeTimerTarget(*timerIndex_.begin()->second);
    while (!updateIndex_.empty()) removeUpdateEntry(*updateIndex_.begin()->second);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    const TimerTarget* owner = findTimers(target);
    if (!owner) return false;
    return std::any_of(owner->timers.begin(), owner->timers.end(),
                       [&key](const std::unique_ptr<Timer>& t) { return !t->dead && t->key == key; });
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, Ref* target, int priority, bool paused) {
    if (!ENGINE_CHECK(target != nullptr, "scheduleUpdate without a target")) return;
    if (!ENGINE_CHECK(callback != nullptr, "scheduleUpdate with an empty callback")) return;
    if (UpdateEntry* old = findUpdate(target)) removeUpdateEntry(*old);

    auto entry = std::make_unique<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    entry->order = nextUpdateOrder_++;
    entry->paused = paused;
    updateIndex_.emplace(target, entry.get());
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    auto at =
        std::upper_bound(updates_.begin(), updates_.end(), entry,
                         [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                             if (a->priority != b->priority) return a->priority < b->priority;
                             return a->order < b->order;
                         });
    updates_.insert(at, std::move(entry));
}

void Scheduler::removeUpdateEntry(UpdateEntry& entry) {
    updateIndex_.erase(entry.target);
    entry.dead = true;
    needsCompaction_ = true;
    if (updating_) return;
    // The callback goes now; the entry leaves the list at the next compaction.
    SchedulerCallback dying = std::move(entry.callback);
    entry.callback = nullptr;
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (UpdateEntry* entry = findUpdate(target)) removeUpdateEntry(*entry);
}

void Scheduler::pauseTarget(Ref* target) {
    if (TimerTarget* owner = findTimers(target)) owner->paused = true;
    if (UpdateEntry* entry = findUpdate(target)) entry->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TimerTarget* owner = findTimers(target)) owner->paused = false;
    if (UpdateEntry* entry = findUpdate(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    if (const TimerTarget* owner = findTimers(target)) return owner->paused;
    if (const UpdateEntry* entry = findUpdate(target)) return entry->paused;
    return false;
}

void Scheduler::runTimer(TimerTarget& owner, Timer& timer, double dt) {
    timer.phase += dt;
    timer.sinceLast += dt;
    double due = timer.waitingForDelay ? timer.delay : timer.interval;
    if (timer.phase + kDueEpsilon < due) return;

    if (timer.waitingForDelay) {
        timer.waitingForDelay = false;
        timer.phase -= timer.delay;
    } else {
        timer.phase -= timer.interval;
    }
    // At most one call per frame: drop whole intervals a hitch skipped, keep the phase.
    if (timer.interval > 0 && timer.phase + kDueEpsilon >= timer.interval)
        timer.phase = std::fmod(timer.phase, timer.interval);
    if (timer.interval <= 0) timer.phase = 0;
    timer.phase = std::max(0.0, timer.phase);

    float sinceLast = static_cast<float>(timer.sinceLast);
    timer.sinceLast = 0;
    ++timer.timesExecuted;
    bool last = timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat;
    if (last) {
        // Marked before the call, so rescheduling the same key from inside it
        // adds a fresh timer instead of finding this one.
        timer.dead = true;
        owner.hasDead = true;
        needsCompaction_ = true;
    }
    timer.callback(sinceLast);
}

void Scheduler::update(float frameDt) {
    double dt = static_cast<double>(frameDt) * timeScale_;
    updating_ = true;

    // Timers. Counts are taken up front: what a callback adds waits a frame.
    size_t targetCount = timerTargets_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        TimerTarget& owner = *timerTargets_[i];
        if (owner.dead || owner.paused) continue;
        RefPtr<Ref> keep(owner.target);
        size_t timerCount = owner.timers.size();
        for (size_t j = 0; j < timerCount; ++j) {
            if (owner.dead || owner.paused) break;
            Timer& timer = *owner.timers[j];
            if (!timer.dead) runTimer(owner, timer, dt);
        }
    }

    // Per-frame updates, already in priority order.
    float updateDt = static_cast<float>(dt);
    size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& entry = *updates_[i];
        if (entry.dead || entry.paused) continue;
        RefPtr<Ref> keep(entry.target);
        entry.callback(updateDt);
    }

    updating_ = false;
    if (needsCompaction_) compact();
    while (!pendingUpdates_.empty()) {
        auto entry = std::move(pendingUpdates_.back());
        pendingUpdates_.pop_back();
        if (!entry->dead) insertUpdate(std::move(entry));
    }
}

void Scheduler::compact() {
    // Dead entries move to the graveyards first and die once every list is
    // consistent again; their callbacks' captures may unschedule more, which
    // only marks (updating_) and goes round the loop once more. The
    // graveyards keep their capacity, so this allocates nothing in steady state.
    while (needsCompaction_) {
        needsCompaction_ = false;
        for (auto& owner : timerTargets_) {
            if (!owner->hasDead) continue;
            owner->hasDead = false;
            for (auto& timer : owner->timers)
                if (timer->dead) deadTimers_.push_back(std::move(timer));
            std::erase_if(owner->timers, [](const std::unique_ptr<Timer>& t) { return !t; });
            if (owner->timers.empty() && !owner->dead) {
                timerIndex_.erase(owner->target);
                owner->dead = true;
            }
        }
        for (auto& owner : timerTargets_)
            if (owner->dead) deadTargets_.push_back(std::move(owner));
        std::erase_if(timerTargets_, [](const std::unique_ptr<TimerTarget>& t) { return !t; });
        for (auto& entry : updates_)
            if (entry->dead) deadUpdates_.push_back(std::move(entry));
        std::erase_if(updates_, [](const std::unique_ptr<UpdateEntry>& e) { return !e; });

        updating_ = true;
        deadTimers_.clear();
        deadTargets_.clear();
        deadUpdates_.clear();
        updating_ = false;
    }
}

}  // namespace engine
