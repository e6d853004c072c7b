/*
 * Ties a ParticleEmitter to a node's life on stage: entering schedules update(), leaving
 * unschedules it. The position type decides both what currentOrigin() records at birth and how
 * particlePosition() undoes it later, so the two switches must change together.
 */
#include "engine/nodes/ParticleSystem.h"

namespace engine {

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void ParticleSystem::setEmitterDef(const EmitterDef& def) { emitter_.setDef(def); }

void ParticleSystem::resetSystem() { emitter_.reset(); }

void ParticleSystem::stopSystem() { emitter_.stop(); }

void ParticleSystem::setDuration(float seconds) {
    EmitterDef def = emitter_.def();
    def.duration = seconds < 0 ? EmitterDef::kDurationForever : seconds;
    // setDef() restarts the system and recomputes the emission rate from the description, dropping
    // one set by setEmissionRate().
    emitter_.setDef(def);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

Vec2 ParticleSystem::currentOrigin() const {
    switch (positionType_) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return position_;
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

Vec2 ParticleSystem::particlePosition(const Particle& p, const Mat4& worldToNode) const {
    switch (positionType_) {
        case PositionType::FREE:
            return worldToNode.transformPoint(p.origin) + p.pos;
        case PositionType::RELATIVE:
            // Cancels the node's own movement: born at x = 10 with the node now at 30, the
            // particle is shifted by -20.
            return p.pos + (p.origin - position_);
        case PositionType::GROUPED:
            break;
    }
    return p.pos;
}

void ParticleSystem::update(float dt) {
    emitter_.update(dt, currentOrigin());
    if (autoRemoveOnFinish_ && !emitter_.isActive() && emitter_.count() == 0 && getParent()) {
        unscheduleUpdate();
        // Must stay last, since removal may release the final reference to this node.
        removeFromParent(true);
    }
}

}  // namespace engine
