/*
 * Draws each live particle as one textured quad, all in a single drawQuads() call. The setup comes
 * from a plist or a ready EmitterDef; the picture may be a whole texture, a sprite frame or a
 * generated soft dot, and each of these ends in setTextureRect(), which stores the corner
 * coordinates and the shape. The base class moves the particles, and draw() turns their current
 * state into corners and premultiplied colours every frame. The quad array must hold at least as
 * many entries as the emitter can have particles, which setEmitterDef() sees to.
 */
#include "engine/nodes/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kDotKey = "engine:particle-dot";

// A soft white disc, the picture of particles whose own could not be found.
Texture2D* softDot() {
    // The dot is built only when the cache has none under this key, so systems share one texture.
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* t = cache->getTextureForKey(kDotKey)) return t;
    constexpr int kSize = 32;
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1 to 1, so the disc is symmetric: x = 0 gives -0.96875 and x
            // = 31 gives 0.96875. Alpha falls evenly from the middle to 0 at distance 1, which
            // leaves the corners clear.
            float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            auto a = static_cast<uint8_t>(std::lround(std::clamp(1 - d, 0.f, 1.f) * 255));
            // The same value in all four bytes is white premultiplied by its alpha.
            std::fill_n(&rgba[static_cast<size_t>(y * kSize + x) * 4], 4, a);
        }
    Image image;
    if (!image.initWithRawData(rgba.data(), kSize, kSize, true)) return nullptr;
    return cache->addImage(image, kDotKey);
}

// Keeps the slash so that a file name can be appended directly: "fx/fire.plist" gives "fx/". A
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Premultiplied vertex colours already carry alpha, so a source factor of
// SRC_ALPHA would apply it twice.
BlendFunc premultipliedBlend(const BlendFunc& b) {
    // For white at alpha 0.5 the vertex colour is already 0.5; SRC_ALPHA would make it 0.25. The
    // destination factor passes through unchanged.
    return {b.src == blend::kSrcAlpha ? blend::kOne : b.src, b.dst};
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    auto* system = new ParticleSystemQuad();
    if (!system->init()) {
        system->release();
        return nullptr;
    }
    // A missing file does not make create() return null; the result is then a system that has
    // already stopped.
    system->initWithFile(plist);
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::create(const EmitterDef& def, Texture2D* texture) {
    auto* system = new ParticleSystemQuad();
    if (!system->init()) {
        system->release();
        return nullptr;
    }
    system->setEmitterDef(def);
    system->setTexture(texture);
    system->autorelease();
    return system;
}

ParticleSystemQuad::~ParticleSystemQuad() = default;

void ParticleSystemQuad::initWithFile(const std::string& plist) {
    fileName_ = plist;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    EmitterDef def;
    if (fullPath.empty()) {
        log("particles %s: file not found", plist.c_str());
    } else if (EmitterDef::parse(files->getStringFromFile(fullPath), plist, def)) {
        setEmitterDef(def);
    }
    if (fullPath.empty() || def.maxParticles == 0) {
        // Nothing to show: an empty system that has already finished.
        setEmitterDef(def);
        // Needed because setEmitterDef() starts the emitter. Stopped and without particles, the
        // system leaves its parent at its next update() if auto-remove is on.
        stopSystem();
        return;
    }

    const std::string& picture = def.textureFileName;
    // The name comes from the plist, so it is joined to the folder only if isSafeRelativeName()
    // accepts it. A name refused here, or a file that does not load, can still match a sprite
    // frame below.
    if (!picture.empty() && FileUtils::isSafeRelativeName(picture)) {
        std::string nextToIt = folderOf(fullPath) + picture;
        if (files->isFileExist(nextToIt)) {
            if (Texture2D* texture = TextureCache::getInstance()->addImage(nextToIt)) {
                setTexture(texture);
                return;
            }
        }
    }
    if (!picture.empty()) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) {
            setSpriteFrame(frame);
            return;
        }
    }
    log("particles %s: picture \"%s\" is neither a file next to it nor a sprite frame; drawing soft dots",
        plist.c_str(), picture.c_str());
    setTexture(nullptr);
}

void ParticleSystemQuad::setEmitterDef(const EmitterDef& def) {
    ParticleSystem::setEmitterDef(def);
    blend_ = BlendFunc{def.blendSource, def.blendDestination};
    // Same size as the emitter's array, so draw() can use a particle's index for its quad.
    // ParticleSystem::setDuration() bypasses this override but keeps maxParticles, so the size
    // still fits.
    quads_.assign(static_cast<size_t>(std::max(def.maxParticles, 0)), Quad{});
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    // If even the dot cannot be made, texture_ ends up null and draw() shows nothing.
    if (!texture) texture = softDot();
    setTextureRect(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO, false);
}

void ParticleSystemQuad::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        setTexture(nullptr);
        return;
    }
    setTextureRect(frame->getTexture(), frame->getRect(), frame->isRotated());
}

void ParticleSystemQuad::setTextureRect(Texture2D* texture, const Rect& rect, bool rotated) {
    texture_ = texture;
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // rect.size is the upright size, so a turned frame swaps it: 20 x 10 upright takes up 10 x 20
    // in the texture.
    const float storedW = rotated ? rect.size.height : rect.size.width;
    const float storedH = rotated ? rect.size.width : rect.size.height;
    const float left = rect.origin.x / tw, right = (rect.origin.x + storedW) / tw;
    const float top = rect.origin.y / th, bottom = (rect.origin.y + storedH) / th;
    if (!rotated) {
        // Index order is bottom-left, bottom-right, top-left, top-right; draw() passes the same
        // numbers to corner().
        u_[0] = left, v_[0] = bottom;
        u_[1] = right, v_[1] = bottom;
        u_[2] = left, v_[2] = top;
        u_[3] = right, v_[3] = top;
    } else {
        // The frame is stored turned clockwise: its upright left edge lies along the stored top,
        // and its upright top edge along the stored right.
        u_[0] = left, v_[0] = top;
        u_[1] = left, v_[1] = bottom;
        u_[2] = right, v_[2] = top;
        u_[3] = right, v_[3] = bottom;
    }
    // A particle's size is its longer side; the picture keeps its shape.
    float longer = std::max(rect.size.width, rect.size.height);
    // A 64 x 32 picture gives (1, 0.5), so a particle of size 10 is drawn 10 x 5.
    pictureAspect_ = longer > 0 ? Size(rect.size.width / longer, rect.size.height / longer) : Size(1, 1);
}

void ParticleSystemQuad::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    const int count = emitter_.count();
    if (count == 0 || !texture_) return;
    const Mat4 worldToNode = getWorldToNodeTransform();
    const Particle* particles = emitter_.particles();
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    // The node's displayed colour and opacity (its own times what its parents
    // cascade) tint every particle, as they tint a sprite.
    const float opacity = static_cast<float>(displayedOpacity_) / 255.f;
    const float tintR = static_cast<float>(displayedColor_.r) / 255.f;
    const float tintG = static_cast<float>(displayedColor_.g) / 255.f;
    const float tintB = static_cast<float>(displayedColor_.b) / 255.f;
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[i];
        Quad& q = quads_[static_cast<size_t>(i)];
        const Vec2 at = particlePosition(p, worldToNode);
        const float hw = p.size * pictureAspect_.width / 2, hh = p.size * pictureAspect_.height / 2;
        // Clockwise turn, as a node's rotation.
        const float r = -p.rotation * kRadiansPerDegree;
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](Vertex& v, float x, float y, int k) {
            v.x = at.x + x * c - y * s;
            v.y = at.y + x * s + y * c;
            v.u = u_[k];
            v.v = v_[k];
        };
        corner(q.bl, -hw, -hh, 0);
        corner(q.br, hw, -hh, 1);
        corner(q.tl, -hw, hh, 2);
        corner(q.tr, hw, hh, 3);
        // Node opacity is folded in before the colours are multiplied by a, which keeps them
        // premultiplied: alpha 0.5 under opacity 0.5 gives 0.25, and full red is written as 64.
        const float a = std::clamp(p.color.a, 0.f, 1.f) * opacity;
        Color4B color(byte(p.color.r * tintR * a), byte(p.color.g * tintG * a), byte(p.color.b * tintB * a),
                      byte(a));
        q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
    }
    // Only the first count quads were refreshed; those after them may hold older particles. The
    // blend is adapted here, so blend_ keeps the factors as the description gave them.
    renderer.drawQuads(quads_.data(), static_cast<size_t>(count), transform,
                       DrawState{texture_.get(), premultipliedBlend(blend_), nullptr});
}

}  // namespace engine
