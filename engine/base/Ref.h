// Reference-counted base of every engine object.
#pragma once

#include <cstdint>

namespace engine {

/// An object whose life is a reference count. It starts at 1 (owned by the
/// creator); release() at zero deletes it at once. autorelease() hands that
/// first reference to the current AutoreleasePool, which releases it when it
/// is drained at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    /// Releases this object at the next pool drain; returns this for chaining.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

    /// Objects alive right now (a leak check for tests).
    static int64_t liveCount();

protected:
    Ref();
    virtual ~Ref();

private:
    uint32_t referenceCount_ = 1;
};

}  // namespace engine
