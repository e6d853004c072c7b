// Counts heap allocations made through operator new, so that a test can
// insist a frame allocates nothing and a benchmark can report how many it
// does. Linking mendora_allocation_counter replaces every plain, array and
// nothrow form of the global operator new and delete in that program.
#pragma once

namespace engine::testing {

/// Allocations on every thread since the program started.
long allocations();

/// Counts what the thread that made it allocates while it lives: a worker
/// or a driver thread allocating meanwhile is not counted. Scopes nest; each
/// sees its own count.
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    long count() const { return count_; }

private:
    friend struct AllocationScopeAccess;  // the replaced operator new counts here
    long count_ = 0;
    AllocationScope* outer_;
};

}  // namespace engine::testing
