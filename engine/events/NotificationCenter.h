// Publish and subscribe by name, delivered at once on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// Observers are (target, name, object, handler). A post of a name calls, in
/// registration order, every live observer of that name whose object is null
/// or the posted object; the handler gets the posted object. Targets are not
/// owned: an observer removes itself (removeObserver / removeAllObservers)
/// before it is destroyed. Changing observers from inside a handler is safe:
/// an observer removed during a post is not called later in that post, one
/// added during a post is first called by the next post. Main thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    /// Drops every observer and the instance (tests, shutdown).
    static void destroyInstance();

    /// Registers `handler` for `name` on behalf of `target` (not owned).
    /// A second registration of the same target and name is ignored.
    /// Returns whether the observer was added.
    bool addObserver(Ref* target, Handler handler, const std::string& name, Ref* object = nullptr);
    /// The member-function form: `target->method(object)` on each post.
    template <class T>
    bool addObserver(T* target, void (T::*method)(Ref*), const std::string& name, Ref* object = nullptr) {
        return addObserver(
            static_cast<Ref*>(target), [target, method](Ref* o) { (target->*method)(o); }, name, object);
    }

    /// Removes the observer of `target` for `name` (nothing if there is none).
    void removeObserver(Ref* target, const std::string& name);
    /// Removes every observer of `target`; returns how many there were.
    int removeAllObservers(Ref* target);

    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);

    /// Live observers of `name` (any target).
    int observerCount(const std::string& name) const;

    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    NotificationCenter() = default;
    ~NotificationCenter() = default;

    struct Observer {
        Ref* target = nullptr;  // not owned
        std::string name;
        Ref* object = nullptr;  // not owned; null = any
        Handler handler;
        bool dead = false;
    };

    void compact();

    // Pointers stay put while a handler runs, even when observers are added.
    std::vector<std::unique_ptr<Observer>> observers_;
    int posting_ = 0;  // nesting depth of postNotification
    bool hasDead_ = false;
};

}  // namespace engine
