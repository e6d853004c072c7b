/*
 * Simulates particles in a fixed array whose first count_ entries are alive. Setting a definition
 * sizes that array and restarts; until then there is no room for a birth. Each update first ages,
 * moves and recolours the live particles, filling the gaps left by dead ones, then turns elapsed
 * time into births. A birth rolls its random values once and stores them as rates per second, so
 * later steps only add rate times dt.
 */
#include "engine/nodes/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Random.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// Uniform in [-1, 1].
float randomMinus1To1() { return Random::unit() * 2 - 1; }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Rolls separately for each channel, so a variance shifts the hue as well as the brightness.
Color4F varied(const Color4F& base, const Color4F& variance) {
    return {
        clamp01(base.r + variance.r * randomMinus1To1()), clamp01(base.g + variance.g * randomMinus1To1()),
        clamp01(base.b + variance.b * randomMinus1To1()), clamp01(base.a + variance.a * randomMinus1To1())};
}

}  // namespace

// Replaces a rate given through setEmissionRate() with the definition's own. A negative
// maxParticles gives a capacity of 0.
void ParticleEmitter::setDef(const EmitterDef& def) {
    def_ = def;
    particles_.assign(static_cast<size_t>(std::max(def.maxParticles, 0)), Particle{});
    emissionRate_ = def.effectiveEmissionRate();
    reset();
}

void ParticleEmitter::reset() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

void ParticleEmitter::stop() {
    active_ = false;
    // A finite duration reads as fully elapsed even when stopped early; an endless one keeps its
    // time.
    elapsed_ = def_.duration >= 0 ? def_.duration : elapsed_;
    emitCounter_ = 0;
}

// Needs count_ below the capacity; update() checks that before each call. A reused slot keeps old
// values in the other emitter type's fields, which update() does not read.
void ParticleEmitter::addParticle(Vec2 origin) {
    const EmitterDef& d = def_;
    float life = d.lifespan + d.lifespanVariance * randomMinus1To1();
    // A particle that would live no time at all is never seen.
    if (life <= 0) return;
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.timeToLive = life;
    // Turns a total change into a rate: size 10 to 30 over a life of 2 s gives (30 - 10) * 0.5 =
    // 10 per second.
    float perSecond = 1 / life;

    p.origin = origin;
    p.pos = {d.sourcePositionVariance.x * randomMinus1To1(), d.sourcePositionVariance.y * randomMinus1To1()};

    Color4F start = varied(d.startColor, d.startColorVariance);
    Color4F end = varied(d.finishColor, d.finishColorVariance);
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                    (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

    p.size = std::max(0.f, d.startSize + d.startSizeVariance * randomMinus1To1());
    if (d.finishSize == EmitterDef::kSizeSameAsStart) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.f, d.finishSize + d.finishSizeVariance * randomMinus1To1());
        p.deltaSize = (endSize - p.size) * perSecond;
    }

    float startTurn = d.rotationStart + d.rotationStartVariance * randomMinus1To1();
    float endTurn = d.rotationEnd + d.rotationEndVariance * randomMinus1To1();
    p.rotation = startTurn;
    p.deltaRotation = (endTurn - startTurn) * perSecond;

    float direction = (d.angle + d.angleVariance * randomMinus1To1()) * kRadiansPerDegree;
    if (d.type == EmitterDef::Type::Gravity) {
        float speed = d.speed + d.speedVariance * randomMinus1To1();
        p.dir = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAccel = d.radialAcceleration + d.radialAccelerationVariance * randomMinus1To1();
        p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelerationVariance * randomMinus1To1();
        // Negated because atan2 counts counterclockwise and rotation clockwise: a particle flying
        // straight up, (0, 1), gets -90.
        if (d.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kRadiansPerDegree;
    } else {
        float startRadius = d.maxRadius + d.maxRadiusVariance * randomMinus1To1();
        float endRadius = d.minRadius + d.minRadiusVariance * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.angle = direction;
        // Replaces the position rolled from sourcePositionVariance above.
        p.pos = Vec2(std::cos(direction), std::sin(direction)) * startRadius;
        // Held in radians per second, because update() adds it to the angle in radians.
        p.degreesPerSecond =
            (d.rotatePerSecond + d.rotatePerSecondVariance * randomMinus1To1()) * kRadiansPerDegree;
    }
}

void ParticleEmitter::update(float dt, Vec2 origin) {
    if (dt < 0) dt = 0;
    int capacity = static_cast<int>(particles_.size());
    // Age the particles there are first: one born in this step starts its
    // life now and is not aged by the step it was born in.
    int i = 0;
    while (i < count_) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Keep the live ones packed at the front.
            if (i != count_ - 1) p = particles_[static_cast<size_t>(count_ - 1)];
            --count_;
            continue;
        }
        if (def_.type == EmitterDef::Type::Gravity) {
            Vec2 radial = p.pos.normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + def_.gravity;
            // Velocity changes before position, so this step already moves at the new speed.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (active_) {
        if (emissionRate_ > 0) {
            float interval = 1 / emissionRate_;
            if (count_ < capacity) emitCounter_ += dt;
            // The remainder carries over: at 10 per second, a step of 0.25 s gives two births and
            // leaves 0.05 s.
            while (count_ < capacity && emitCounter_ > interval) {
                addParticle(origin);
                emitCounter_ -= interval;
            }
            // A full system does not bank births for later.
            if (count_ == capacity) emitCounter_ = std::min(emitCounter_, interval);
        }
        elapsed_ += dt;
        // Checked after emission, so the step that passes the duration still emits for its whole
        // dt.
        if (def_.duration >= 0 && elapsed_ > def_.duration) stop();
    }
}

}  // namespace engine
