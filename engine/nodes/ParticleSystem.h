// A node that runs a particle emitter: where new particles start, how long
// it runs, and what happens when it is done.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/formats/EmitterDef.h"
#include "engine/nodes/ParticleEmitter.h"

namespace engine {

/// Particles are simulated in the node's own space (so a mirrored or turned
/// emitter sprays mirrored or turned) and, depending on the position type,
/// stay where they were born or move with the node. The system starts
/// emitting as soon as it is made and advances once per frame while on
/// stage. With auto-remove on, a system that has stopped (its duration is
/// over, or stopSystem()) removes itself from its parent, with clean-up,
/// once its last particle is gone.
class ParticleSystem : public Node {
public:
    enum class PositionType {
        /// Particles stay where in the world they were born; moving the node moves only the source.
        FREE,
        /// Particles stay where in the parent they were born: moving the node
        /// leaves them, moving the parent takes them along.
        RELATIVE,
        /// Particles move with the node.
        GROUPED,
    };

    bool init() override;
    const char* className() const override { return "ParticleSystem"; }

    /// Takes a description; restarts the system with it.
    virtual void setEmitterDef(const EmitterDef& def);
    const EmitterDef& getEmitterDef() const { return emitter_.def(); }

    /// Starts again from the beginning of the duration; drops live particles.
    void resetSystem();
    /// Stops emitting; live particles play out.
    void stopSystem();
    /// Emitting now.
    bool isActive() const { return emitter_.isActive(); }
    int getParticleCount() const { return emitter_.count(); }
    int getTotalParticles() const { return emitter_.def().maxParticles; }
    /// Seconds; EmitterDef::kDurationForever for ever. Restarts the system.
    void setDuration(float seconds);
    float getDuration() const { return emitter_.def().duration; }
    /// Particles per second; applies at once without a restart.
    void setEmissionRate(float perSecond) { emitter_.setEmissionRate(perSecond); }
    float getEmissionRate() const { return emitter_.emissionRate(); }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    /// On by default: a system with a finite duration leaves its parent once
    /// its last particle is gone. Turn it off to keep a finished system for a restart.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    /// The particles alive now, in the node's space relative to where each
    /// was born (see particlePosition).
    const ParticleEmitter& getEmitter() const { return emitter_; }
    /// Where `p` is drawn, in the node's own space, given the position type;
    /// `worldToNode` is getWorldToNodeTransform(), computed once per frame by the caller.
    Vec2 particlePosition(const Particle& p, const Mat4& worldToNode) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    ParticleEmitter emitter_;

private:
    /// Where a particle born now remembers it came from (see PositionType).
    Vec2 currentOrigin() const;

    PositionType positionType_ = PositionType::FREE;
    bool autoRemoveOnFinish_ = true;
};

}  // namespace engine
