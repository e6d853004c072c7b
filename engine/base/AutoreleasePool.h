// The pool that releases autoreleased objects once per frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Pools form a stack; autorelease() goes to the top one, and the Director
/// drains the top one at the end of every frame. Tests may push a pool of
/// their own (it leaves the stack when destroyed) and drain it by hand.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    /// Takes over one reference of `object`; the next drain releases it.
    void addObject(Ref* object);
    /// Releases every object added so far; objects autoreleased while
    /// draining land in the pool again and wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    /// The pool on top of the stack (a process-wide one exists always).
    static AutoreleasePool& current();

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine
