/*
 * Runs the particle simulation on its own, without nodes or drawing, in fixed steps of a sixtieth
 * of a second. A definition is filled in, an emitter is built from it, and run() steps it before
 * counts or the first particle's state are read. Expected values come from the closed formulas of
 * motion and fading, with tolerances for the stepping. Tests that follow one particle cap the pool
 * at one and use a high rate, so that the first short step gives birth to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/ParticleEmitter.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60;

EmitterDef steadyDef() {
    // 50 places and a life of one second call for 50 births a second; the rate itself is left
    // unset here.
    EmitterDef d;
    d.maxParticles = 50;
    d.lifespan = 1;
    d.duration = EmitterDef::kDurationForever;
    return d;
}

void run(ParticleEmitter& e, float seconds, Vec2 origin = {}) {
    // Rounding matters: 0.5f / kFrame may come out just below 30, and plain truncation would then
    // lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) e.update(kFrame, origin);
}

TEST(ParticleEmitter, EmitsAtTheRateThatKeepsThePoolFullAndNeverPassesTheCap) {
    ParticleEmitter e(steadyDef());
    run(e, 0.5f);
    // 50 per second for half a second.
    EXPECT_NEAR(e.count(), 25, 1);
    run(e, 3);
    EXPECT_LE(e.count(), 50);
    EXPECT_GE(e.count(), 48);

    EmitterDef fast = steadyDef();
    fast.emissionRate = 1000;
    fast.maxParticles = 7;
    ParticleEmitter capped(fast);
    // One step of a second at this rate would ask for 1000 births, far more than the 7 places.
    capped.update(1, {});
    EXPECT_EQ(capped.count(), 7);
}

TEST(ParticleEmitter, FiniteDurationStopsEmittingThenParticlesDie) {
    EmitterDef d = steadyDef();
    d.duration = 0.25f;
    d.lifespan = 0.5f;
    ParticleEmitter e(d);
    run(e, 0.2f);
    EXPECT_TRUE(e.isActive());
    int before = e.count();
    run(e, 0.1f);
    EXPECT_FALSE(e.isActive());
    EXPECT_GT(e.count(), before);
    int atStop = e.count();
    // This reaches 0.4 s, less than the 0.5 s life of the oldest particle, so an unchanged count
    // proves that nothing was born rather than that births and deaths balanced.
    run(e, 0.1f);
    EXPECT_EQ(e.count(), atStop) << "nothing is born after the duration";
    // The last birth is at about 0.25 s and dies by 0.75 s; the clock now stands at 0.9 s.
    run(e, 0.5f);
    EXPECT_EQ(e.count(), 0);

    e.reset();
    EXPECT_TRUE(e.isActive());
    run(e, 0.1f);
    EXPECT_GT(e.count(), 0);
}

TEST(ParticleEmitter, StopKeepsTheLiveParticlesAndResetDropsThem) {
    ParticleEmitter e(steadyDef());
    run(e, 0.5f);
    int alive = e.count();
    e.stop();
    EXPECT_FALSE(e.isActive());
    // The oldest particle is just over half a second old and lives for one.
    e.update(kFrame, {});
    EXPECT_EQ(e.count(), alive) << "none of them was older than their life";
    e.reset();
    EXPECT_EQ(e.count(), 0);
}

TEST(ParticleEmitter, StorageIsSizedOnceAndReused) {
    ParticleEmitter e(steadyDef());
    const Particle* storage = e.particles();
    run(e, 5);
    EXPECT_EQ(e.particles(), storage);
    e.reset();
    run(e, 1);
    EXPECT_EQ(e.particles(), storage);
}

TEST(ParticleEmitter, GravityMotionFollowsSpeedAngleAndGravity) {
    EmitterDef d;
    d.maxParticles = 1;
    d.lifespan = 10;
    d.emissionRate = 1000;
    d.speed = 100;
    d.angle = 0;  // to the right
    d.gravity = {0, -50};
    ParticleEmitter e(d);
    e.update(kFrame, {7, 8});
    ASSERT_EQ(e.count(), 1);
    // The particle notes where the emitter stood at its birth, and `pos` is counted from there: x
    // is about 100 below, not 107.
    EXPECT_EQ(e.particles()[0].origin, Vec2(7, 8));
    run(e, 1);
    const Particle& p = e.particles()[0];
    // One second after birth: x = v t, y = g t^2 / 2 (within the stepping error).
    EXPECT_NEAR(p.pos.x, 100, 2.5);
    EXPECT_NEAR(p.pos.y, -25, 1.5);
    EXPECT_NEAR(p.dir.y, -50, 1);
}

TEST(ParticleEmitter, RadialParticlesCircleInwardsFromMaxToMinRadius) {
    EmitterDef d;
    d.type = EmitterDef::Type::Radial;
    d.maxParticles = 1;
    d.lifespan = 1;
    d.emissionRate = 1000;
    d.maxRadius = 100;
    d.minRadius = 20;
    d.angle = 0;
    d.rotatePerSecond = 90;
    ParticleEmitter e(d);
    e.update(0.002f, {});
    run(e, 0.5f);
    const Particle& p = e.particles()[0];
    // Halfway through its life the radius is 100 - (100 - 20) / 2 = 60.
    EXPECT_NEAR(p.pos.length(), 60, 2);
    // A quarter turn per second, counter-clockwise from the right: 45 degrees after half a second.
    EXPECT_NEAR(std::atan2(p.pos.y, p.pos.x) * 180 / 3.14159265f, 45, 2);
}

TEST(ParticleEmitter, ColourAndSizeReachTheirFinishValuesAtTheEndOfLife) {
    EmitterDef d;
    d.maxParticles = 1;
    d.lifespan = 1;
    d.emissionRate = 1000;
    d.startColor = {1, 0, 0, 1};
    d.finishColor = {0, 0, 1, 0};
    d.startSize = 40;
    d.finishSize = 10;
    d.rotationStart = 0;
    d.rotationEnd = 180;
    ParticleEmitter e(d);
    e.update(0.002f, {});
    // No successor can be born, so the particle measured below is the first one.
    e.stop();
    run(e, 0.95f);
    ASSERT_EQ(e.count(), 1);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.color.r, 0.05f, 0.03f);
    EXPECT_NEAR(p.color.b, 0.95f, 0.03f);
    EXPECT_NEAR(p.color.a, 0.05f, 0.03f);
    // After 0.95 of its life the size is 40 - 30 * 0.95 = 11.5 and the rotation 180 * 0.95 = 171.
    EXPECT_NEAR(p.size, 11.5f, 1);
    EXPECT_NEAR(p.rotation, 171, 5);
}

TEST(ParticleEmitter, ZeroLifeOrZeroCountIsHarmless) {
    EmitterDef d;
    d.maxParticles = 5;
    // A rate taken as count over life would be 5 / 0 here.
    d.lifespan = 0;
    ParticleEmitter e(d);
    run(e, 1);
    EXPECT_EQ(e.count(), 0);

    EmitterDef none;
    none.maxParticles = 0;
    ParticleEmitter empty(none);
    run(empty, 1);
    EXPECT_EQ(empty.count(), 0);
}

}  // namespace
}  // namespace engine
