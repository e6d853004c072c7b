/*
 * Keeps a count per object and a tally of live ones; the last release deletes the object, and
 * autorelease leaves one release to the current pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
int64_t gLiveRefs = 0;
}

Ref::Ref() { ++gLiveRefs; }

Ref::~Ref() { --gLiveRefs; }

void Ref::retain() {
    ENGINE_ASSERT(referenceCount_ > 0, "retain on a destroyed object");
    ++referenceCount_;
}

void Ref::release() {
    if (!ENGINE_CHECK(referenceCount_ > 0, "release of an object with no references")) return;
    // Nothing may touch a member after this line, as the object may be gone.
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

int64_t Ref::liveCount() { return gLiveRefs; }

}  // namespace engine
