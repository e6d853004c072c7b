// A particle system's colour and opacity, its own and what its parents
// cascade, tint its particles the way they tint a sprite.
#include <gtest/gtest.h>

#include "NodesGLTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

class ParticleTintTest : public testing::NodesGLTest {
protected:
    // Destroyed before the base's gl_, so nodes still in the pool go while the GL context exists.
    AutoreleasePool pool_;
};

// One still particle 20 units wide, drawn with a white square, that moves
// with the node.
ParticleSystemQuad* stillSquare(Texture2D* white, const Color4F& particleColor) {
    // At 100 births a second the 0.05 s step would make 5 particles, but the cap leaves one. Equal
    // start and finish colours keep its tint from drifting with age, so the pixels depend on the
    // node colours and opacities alone.
    EmitterDef d;
    d.maxParticles = 1;
    d.lifespan = 100;
    d.emissionRate = 100;
    d.startSize = 20;
    d.startColor = particleColor;
    d.finishColor = particleColor;
    ParticleSystemQuad* system = ParticleSystemQuad::create(d, white);
    // Callers set the position after this function has already given birth to the particle; with
    // GROUPED it moves along.
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    system->update(0.05f);
    return system;
}

TEST_F(ParticleTintTest, OwnAndCascadedColourAndOpacityMultiplyTheParticles) {
    Texture2D* white =
        TextureCache::getInstance()->addImage(testing::solidImage(8, 8, Color4B::WHITE), "white");
    struct Case {
        const char* name;
        bool cascadeOpacity, cascadeColor;
        Color3B ownColor;
        uint8_t ownOpacity;
        Color4F particleColor;
        Color4B expected;  // over opaque black
    };
    // Parent: colour (255, 128, 0), opacity 128.
    const Case cases[] = {
        {"untouched", false, false, Color3B::WHITE, 255, {1, 1, 1, 1}, {255, 255, 255, 255}},
        {"own colour", false, false, Color3B(0, 255, 255), 255, {1, 1, 1, 1}, {0, 255, 255, 255}},
        {"own opacity", false, false, Color3B::WHITE, 128, {1, 1, 1, 1}, {128, 128, 128, 255}},
        {"parent opacity", true, false, Color3B::WHITE, 255, {1, 1, 1, 1}, {128, 128, 128, 255}},
        {"parent colour", false, true, Color3B::WHITE, 255, {1, 1, 1, 1}, {255, 128, 0, 255}},
        {"parent both", true, true, Color3B::WHITE, 255, {1, 1, 1, 1}, {128, 64, 0, 255}},
        {"all at once", true, true, Color3B(0, 255, 255), 128, {1, 1, 1, 1}, {0, 32, 0, 255}},
        {"particle colour too",
         false,
         false,
         Color3B(255, 128, 255),
         255,
         {0.5f, 1, 1, 1},
         {128, 128, 255, 255}},
        {"particle alpha too", false, false, Color3B::WHITE, 128, {1, 1, 1, 0.5f}, {64, 64, 64, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        // The parent is tinted in each case, so with both cascade flags off the system must show
        // none of it.
        parent->setColor(Color3B(255, 128, 0));
        parent->setOpacity(128);
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        parent->setCascadeColorEnabled(c.cascadeColor);
        ParticleSystemQuad* system = stillSquare(white, c.particleColor);
        system->setColor(c.ownColor);
        system->setOpacity(c.ownOpacity);
        // The particle covers x 34..54, and the 8 unit sprite at x 16 stays well left of it, so
        // neither is drawn into the other's sample.
        system->setPosition(44, 32);
        parent->addChild(system);
        // A sprite under the same parent, tinted alike, for comparison.
        Sprite* sprite = Sprite::createWithTexture(white);
        sprite->setColor(c.ownColor);
        sprite->setOpacity(c.ownOpacity);
        sprite->setPosition(16, 32);
        parent->addChild(sprite);
        drawFrame(parent);
        EXPECT_TRUE(testing::colorNear(pixel(44, 32), c.expected, 3));
        // The sprite has no counterpart to a particle colour, so the two can match only where that
        // colour is opaque white.
        if (c.particleColor == Color4F(1, 1, 1, 1)) {
            EXPECT_TRUE(testing::colorNear(pixel(44, 32), pixel(16, 32), 2)) << "as the sprite";
        }
    }
}

TEST_F(ParticleTintTest, ALaterChangeOfTheParentsOpacityReachesLiveParticles) {
    Texture2D* white =
        TextureCache::getInstance()->addImage(testing::solidImage(8, 8, Color4B::WHITE), "white");
    Node* top = Node::create();
    top->setCascadeOpacityEnabled(true);
    top->setCascadeColorEnabled(true);
    ParticleSystemQuad* system = stillSquare(white, {1, 1, 1, 1});
    system->setPosition(32, 32);
    top->addChild(system);
    drawFrame(top);
    EXPECT_TRUE(testing::colorNear(pixel(32, 32), {255, 255, 255, 255}, 3));
    // There is no update() between the two draws: the parent's new tint must show on a particle
    // that already exists, without waiting for a simulation step. White times blue at 64 / 255
    // over black gives (0, 0, 64).
    top->setOpacity(64);
    top->setColor(Color3B(0, 0, 255));
    drawFrame(top);
    EXPECT_TRUE(testing::colorNear(pixel(32, 32), {0, 0, 64, 255}, 3));
}

}  // namespace
}  // namespace engine
