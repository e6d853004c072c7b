/*
 * Keeps one list of observers and walks it by index on each post, calling the handlers
 * synchronously. Removal only marks an entry dead; compact erases marked entries once posting_ is
 * back at 0, so the indexes of every nested post and the handler now running stay valid. Posts may
 * nest, and only the outermost one cleans up.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Trace.h"

namespace engine {

namespace {
NotificationCenter* gInstance = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!gInstance) gInstance = new NotificationCenter();
    return gInstance;
}

void NotificationCenter::destroyInstance() {
    // Deleting the instance during a post would free the list that postNotification is still
    // walking, so the call is refused and the instance stays.
    if (gInstance &&
        !ENGINE_CHECK(gInstance->posting_ == 0, "destroyed while a notification is being posted"))
        return;
    delete gInstance;
    gInstance = nullptr;
}

bool NotificationCenter::addObserver(Ref* target, Handler handler, const std::string& name, Ref* object) {
    if (!ENGINE_CHECK(handler != nullptr, "observer without a handler")) return false;
    // `object` is not compared: the same target and name with another object is still a duplicate.
    // Dead entries do not count, so a handler can remove an observer and add it again within one
    // post.
    for (const auto& o : observers_)
        if (!o->dead && o->target == target && o->name == name) return false;
    auto o = std::make_unique<Observer>();
    o->target = target;
    o->name = name;
    o->object = object;
    o->handler = std::move(handler);
    observers_.push_back(std::move(o));
    return true;
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto& o : observers_) {
        if (o->dead || o->target != target || o->name != name) continue;
        o->dead = true;
        hasDead_ = true;
    }
    if (posting_ == 0) compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    for (auto& o : observers_) {
        if (o->dead || o->target != target) continue;
        o->dead = true;
        hasDead_ = true;
        ++removed;
    }
    if (posting_ == 0) compact();
    return removed;
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    Trace::event("notify", "%s %s", name.c_str(), object ? "object" : "null");
    ++posting_;
    // Observers added by a handler land past `count` and wait for the next post.
    const size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        Observer& o = *observers_[i];
        // A null `o.object` accepts every post, while an observer bound to an object is skipped
        // when null is posted.
        if (o.dead || o.name != name || (o.object && o.object != object)) continue;
        o.handler(object);
    }
    if (--posting_ == 0) compact();
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(observers_.begin(), observers_.end(),
                                          [&](const auto& o) { return !o->dead && o->name == name; }));
}

void NotificationCenter::compact() {
    if (!hasDead_) return;
    // The dead leave the list before any of them is destroyed: a handler's
    // captures may remove observers as they go, and must find the list whole.
    std::vector<std::unique_ptr<Observer>> dying;
    for (auto& o : observers_)
        if (o->dead) dying.push_back(std::move(o));
    // The moved-from slots are null now. Erasing them keeps the registration order of the rest,
    // and `dying` is destroyed only on return, after hasDead_ is reset.
    std::erase(observers_, nullptr);
    hasDead_ = false;
}

}  // namespace engine
