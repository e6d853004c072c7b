// The plain description of a particle emitter, read from a property list
// in the usual layout of particle files, and validated once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Every value has the default a missing key gets. Units: seconds, design
/// units, degrees, colours 0-1. `angle` is the direction of emission as the
/// files write it (0 right, 90 up); a particle's own turn (`rotation...`) is
/// positive clockwise like a node's. A "variance" v widens a value x to a
/// uniform pick in [x - v, x + v].
struct EmitterDef {
    enum class Type { Gravity = 0, Radial = 1 };

    /// A particle count above this is taken as a mistake in the file.
    static constexpr int kMaxParticlesLimit = 10000;
    /// `duration` of an emitter that never stops by itself.
    static constexpr float kDurationForever = -1;
    /// `finishParticleSize` meaning "stay at the start size".
    static constexpr float kSizeSameAsStart = -1;

    Type type = Type::Gravity;
    int maxParticles = 0;
    float duration = kDurationForever;
    /// Particles per second; 0 means maxParticles / lifespan.
    float emissionRate = 0;
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 sourcePositionVariance;
    float startSize = 16, startSizeVariance = 0;
    float finishSize = kSizeSameAsStart, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};

    // Gravity emitters.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    /// Turn each particle to face its direction of travel.
    bool rotationIsDir = false;

    // Radial emitters: particles spiral from maxRadius towards minRadius.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    /// GL blend factors as the file gives them (GL_ONE, GL_SRC_ALPHA, ...).
    uint32_t blendSource = 0x0302;       // GL_SRC_ALPHA
    uint32_t blendDestination = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    /// A picture next to the particle file, or a sprite frame name; may be empty.
    std::string textureFileName;

    /// Reads a particle property list. Out-of-range values are logged with
    /// `fileName` and clamped; a document that is not a particle file is
    /// logged and gives false (`out` then holds the defaults).
    static bool parse(std::string_view text, const std::string& fileName, EmitterDef& out);
    /// Particles per second this emitter starts with.
    float effectiveEmissionRate() const;
};

}  // namespace engine
