#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free; GCC cannot see that through
// inlining and would warn at every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> gAllocations{0};
// The innermost scope open on this thread; every enclosing one is reached
// through it.
thread_local engine::testing::AllocationScope* tScope = nullptr;

}  // namespace

namespace engine::testing {

struct AllocationScopeAccess {
    static void count(AllocationScope* scope);
};

}  // namespace engine::testing

namespace {

[[maybe_unused]] void* counted(std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tScope) engine::testing::AllocationScopeAccess::count(tScope);
    return std::malloc(size ? size : 1);
}

}  // namespace

// ThreadSanitizer's runtime brings its own operator new and delete, which
// cannot be replaced: its build counts nothing (it runs only the tests of
// threaded code, none of which counts allocations).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MENDORA_NO_ALLOCATION_COUNT 1
#endif
#endif

#ifndef MENDORA_NO_ALLOCATION_COUNT
// Every plain form is replaced, so whatever allocates through one frees
// through another of them (GL drivers mix them).
void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace engine::testing {

long allocations() { return gAllocations.load(std::memory_order_relaxed); }

AllocationScope::AllocationScope() : outer_(tScope) { tScope = this; }

AllocationScope::~AllocationScope() { tScope = outer_; }

void AllocationScopeAccess::count(AllocationScope* scope) {
    for (; scope; scope = scope->outer_) ++scope->count_;
}

}  // namespace engine::testing
