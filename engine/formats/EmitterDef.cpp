/*
 * Turns the text of a property list into a checked EmitterDef and works out its starting emission
 * rate. `parse` resets the result, builds a PlistValue tree and hands its root to a Reader, whose
 * helpers fetch one key at a time and replace what cannot be used. Two things make the parse fail:
 * text that gives no tree, and a root that is not a dict holding "maxParticles". Any other bad
 * value costs that value alone.
 */
#include "engine/formats/EmitterDef.h"

#include <cmath>
#include <limits>

#include "engine/base/ContentName.h"
#include "engine/base/Log.h"
#include "engine/formats/PlistValue.h"

namespace engine {

namespace {

// Takes the number as read, so a fraction such as 770.5 matches no entry and is refused before it
// could be cut to 770 (0x0302).
bool isBlendFactor(double v) {
    static constexpr uint32_t kFactors[] = {0,      1,      0x0300, 0x0301, 0x0302, 0x0303,
                                            0x0304, 0x0305, 0x0306, 0x0307, 0x0308};
    for (uint32_t f : kFactors)
        if (v == f) return true;
    return false;
}

// Reads numbers from the file's dictionary and logs every value that is not
// a finite number or lies outside what the emitter can use.
struct Reader {
    // Held by reference: the root value and the file name must outlive the Reader.
    const PlistValue& dict;
    const std::string& fileName;

    float get(std::string_view key, float fallback) const {
        const PlistValue* v = dict.find(key);
        if (!v) return fallback;
        // NAN as the fallback marks text that is no number, so it fails the finite test below,
        // while a missing key has already returned without a log line.
        double d = v->toNumber(NAN);
        // 1e39 is a finite double but no float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            log("particles %s: \"%.*s\" is not a number; using %g", fileName.c_str(),
                static_cast<int>(key.size()), key.data(), fallback);
            return fallback;
        }
        return static_cast<float>(d);
    }
    float atLeast(std::string_view key, float fallback, float minimum) const {
        float v = get(key, fallback);
        // A value that is too low becomes the minimum, not the fallback: a "particleLifespan" of
        // -2 gives 0, though a missing one gives 1.
        if (v < minimum) {
            log("particles %s: \"%.*s\" is %g, below %g; using %g", fileName.c_str(),
                static_cast<int>(key.size()), key.data(), v, minimum, minimum);
            return minimum;
        }
        return v;
    }
    // The variance keys come in a short and a long spelling.
    float either(std::string_view a, std::string_view b, float fallback) const {
        // The first spelling wins by being present. If its value is unusable the fallback is taken
        // and the second spelling is not consulted.
        return dict.find(a) ? get(a, fallback) : get(b, fallback);
    }
    Color4F color(const char* prefix, Color4F fallback) const {
        std::string p = prefix;
        // Joins prefix and channel into the key, "startColor" and "Red" into "startColorRed", and
        // clamps to 0-1 without logging.
        auto channel = [&](const char* name, float f) {
            float v = get(p + name, f);
            return v < 0 ? 0.f : (v > 1 ? 1.f : v);
        };
        return {channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
                channel("Alpha", fallback.a)};
    }
    uint32_t blend(std::string_view key, uint32_t fallback) const {
        float v = get(key, static_cast<float>(fallback));
        if (!isBlendFactor(v)) {
            log("particles %s: \"%.*s\" is %g, not a blend factor; using 0x%x", fileName.c_str(),
                static_cast<int>(key.size()), key.data(), v, fallback);
            return fallback;
        }
        return static_cast<uint32_t>(v);
    }
};

}  // namespace

bool EmitterDef::parse(std::string_view text, const std::string& fileName, EmitterDef& out) {
    // Reset first, because the fallbacks below such as `out.lifespan` are read from `out` itself
    // and must be the struct's defaults.
    out = EmitterDef{};
    std::string error;
    PlistValue root = PlistValue::parse(text, error);
    if (root.isNull()) {
        log("particles %s: not a property list (%s)", fileName.c_str(), error.c_str());
        return false;
    }
    if (!root.isDict() || !root.find("maxParticles")) {
        log("particles %s: not a particle file (no \"maxParticles\")", fileName.c_str());
        return false;
    }
    Reader r{root, fileName};

    // Compared as read: a far-off number does not fit an int.
    float type = r.get("emitterType", 0);
    if (type != 0 && type != 1) {
        log("particles %s: \"emitterType\" is %g, not 0 or 1; using 0 (gravity)", fileName.c_str(), type);
        type = 0;
    }
    out.type = type == 1 ? Type::Radial : Type::Gravity;
    float count = r.atLeast("maxParticles", 0, 0);
    // Capped while still a float, since converting a float beyond int's range is undefined. The
    // cast then drops a fraction: 12.9 gives 12 particles.
    if (count > kMaxParticlesLimit) {
        log("particles %s: \"maxParticles\" is %g, above %d; using %d", fileName.c_str(), count,
            kMaxParticlesLimit, kMaxParticlesLimit);
        count = kMaxParticlesLimit;
    }
    out.maxParticles = static_cast<int>(count);
    out.duration = r.get("duration", kDurationForever);
    // Any negative duration is folded into the one marker value, so code that uses it can compare
    // with kDurationForever.
    if (out.duration < 0) out.duration = kDurationForever;
    out.emissionRate = r.atLeast("emissionRate", 0, 0);
    out.lifespan = r.atLeast("particleLifespan", out.lifespan, 0);
    out.lifespanVariance = r.atLeast("particleLifespanVariance", 0, 0);
    out.angle = r.get("angle", out.angle);
    out.angleVariance = r.get("angleVariance", 0);
    out.sourcePositionVariance = {r.get("sourcePositionVariancex", 0), r.get("sourcePositionVariancey", 0)};
    out.startSize = r.atLeast("startParticleSize", out.startSize, 0);
    out.startSizeVariance = r.atLeast("startParticleSizeVariance", 0, 0);
    out.finishSize = r.get("finishParticleSize", kSizeSameAsStart);
    // Same folding for the end size: -5 becomes kSizeSameAsStart, while 0 stays a real size.
    if (out.finishSize < 0) out.finishSize = kSizeSameAsStart;
    out.finishSizeVariance = r.atLeast("finishParticleSizeVariance", 0, 0);
    out.rotationStart = r.get("rotationStart", 0);
    out.rotationStartVariance = r.get("rotationStartVariance", 0);
    out.rotationEnd = r.get("rotationEnd", 0);
    out.rotationEndVariance = r.get("rotationEndVariance", 0);
    out.startColor = r.color("startColor", out.startColor);
    out.startColorVariance = r.color("startColorVariance", out.startColorVariance);
    out.finishColor = r.color("finishColor", out.finishColor);
    out.finishColorVariance = r.color("finishColorVariance", out.finishColorVariance);

    out.gravity = {r.get("gravityx", 0), r.get("gravityy", 0)};
    out.speed = r.get("speed", 0);
    out.speedVariance = r.get("speedVariance", 0);
    out.radialAcceleration = r.get("radialAcceleration", 0);
    out.radialAccelerationVariance = r.either("radialAccelVariance", "radialAccelerationVariance", 0);
    out.tangentialAcceleration = r.get("tangentialAcceleration", 0);
    out.tangentialAccelerationVariance =
        r.either("tangentialAccelVariance", "tangentialAccelerationVariance", 0);
    if (const PlistValue* dir = root.find("rotationIsDir")) out.rotationIsDir = dir->toBool(false);

    out.maxRadius = r.get("maxRadius", 0);
    out.maxRadiusVariance = r.get("maxRadiusVariance", 0);
    out.minRadius = r.get("minRadius", 0);
    out.minRadiusVariance = r.get("minRadiusVariance", 0);
    out.rotatePerSecond = r.get("rotatePerSecond", 0);
    out.rotatePerSecondVariance = r.get("rotatePerSecondVariance", 0);

    out.blendSource = r.blend("blendFuncSource", out.blendSource);
    out.blendDestination = r.blend("blendFuncDestination", out.blendDestination);
    out.textureFileName = root.string("textureFileName");
    // A refused name is emptied and the parse still succeeds, so the emitter keeps its other
    // settings.
    if (!isContentName(out.textureFileName)) {
        log("particles %s: textureFileName \"%s\" %s; drawing soft dots", fileName.c_str(),
            out.textureFileName.c_str(), kOutsideAssets);
        out.textureFileName.clear();
    }
    return true;
}

// With no rate of its own, an emitter of 100 particles living 2 seconds emits 50 per second,
// enough to hold the count level. A lifespan of 0 would divide by zero, so maxParticles itself is
// the rate then.
float EmitterDef::effectiveEmissionRate() const {
    if (emissionRate > 0) return emissionRate;
    return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : static_cast<float>(maxParticles);
}

}  // namespace engine
