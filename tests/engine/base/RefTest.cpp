/*
 * Checks when counted objects die: on the last release, when an autorelease pool is drained, or
 * when the last RefPtr lets go. A probe adds to a counter in its destructor, so a death can be
 * seen without touching the dead object.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

using namespace engine;

namespace {
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    static Probe* create(int* deaths) {
        auto* p = new Probe(deaths);
        p->autorelease();
        return p;
    }
    int* deaths_;
};
}  // namespace

TEST(Ref, DestroyedWhenLastReferenceGoes) {
    int deaths = 0;
    // A new object starts with a count of 1, owned by whoever called new.
    auto* p = new Probe(&deaths);
    p->retain();
    EXPECT_EQ(p->getReferenceCount(), 2u);
    p->release();
    EXPECT_EQ(deaths, 0);
    p->release();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    int deaths = 0;
    AutoreleasePool pool;
    Probe* dropped = Probe::create(&deaths);
    // RefPtr adds its own reference to the pool's, so the drain takes the count from 2 to 1 and
    // not to 0.
    RefPtr<Probe> kept = Probe::create(&deaths);
    EXPECT_TRUE(pool.contains(dropped));
    pool.drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, AutoreleaseDuringDrainWaitsForNextDrain) {
    int deaths = 0;
    AutoreleasePool pool;
    struct Reviver : Ref {
        RefPtr<Ref> child;
        ~Reviver() override { child->autorelease(); }
    };
    auto* parent = new Reviver;
    // adopt takes over the reference from new without adding one. The retain below makes two: one
    // goes with the child member, the other with the pool.
    parent->child = RefPtr<Ref>::adopt(new Probe(&deaths));
    parent->child->retain();  // the autorelease in the destructor owns this one
    parent->autorelease();
    pool.drain();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(pool.size(), 1u);
    pool.drain();
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, CopyMoveAndAdoptKeepCountsRight) {
    int deaths = 0;
    {
        RefPtr<Probe> a = RefPtr<Probe>::adopt(new Probe(&deaths));
        RefPtr<Probe> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        RefPtr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(c->getReferenceCount(), 2u);
        // Both sides hold the same object, so the count must end where it began.
        c = a;  // self-family assignment
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}
