// The arithmetic of a particle system, apart from any node or texture:
// emission, motion, colour and size over each particle's life.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/formats/EmitterDef.h"

namespace engine {

struct Particle {
    /// Offset from the point it was emitted from, in the emitter's own space.
    Vec2 pos;
    /// The point it was emitted from; its meaning is the owner's (world, parent or none).
    Vec2 origin;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    /// Degrees, clockwise.
    float rotation = 0, deltaRotation = 0;
    /// Seconds left.
    float timeToLive = 0;
    // Gravity emitters: velocity and accelerations.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radial emitters: polar position about the emitter, radians.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

/// Holds up to `maxParticles` particles in storage sized once, so running
/// never allocates. Random picks come from engine::Random.
class ParticleEmitter {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(const EmitterDef& def) { setDef(def); }

    /// Takes a new description; drops the live particles and restarts.
    void setDef(const EmitterDef& def);
    const EmitterDef& def() const { return def_; }

    /// Starts emitting from the beginning of the duration; drops live particles.
    void reset();
    /// Stops emitting; the live particles play out their lives.
    void stop();
    /// Emitting (a finite duration ends it by itself).
    bool isActive() const { return active_; }
    /// Particles alive now; they are the first `count()` of particles().
    int count() const { return count_; }
    const Particle* particles() const { return particles_.data(); }
    /// Seconds since the last reset.
    float elapsed() const { return elapsed_; }

    /// Changes the emission rate (particles per second) without a restart.
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }
    float emissionRate() const { return emissionRate_; }

    /// Advances `dt` seconds; particles born now remember `origin`.
    void update(float dt, Vec2 origin);

private:
    void addParticle(Vec2 origin);

    EmitterDef def_;
    std::vector<Particle> particles_;
    int count_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
};

}  // namespace engine
