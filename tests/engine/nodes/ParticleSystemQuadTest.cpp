/*
 * Tests the scene node around the particle simulation: its life in the scene, its placing, its
 * drawing and the picture it uses. The first group steps a headless director, which updates the
 * systems added to its scene, and checks when they stop, empty and leave their parent. The drawing
 * tests need no scene: they call update() themselves, then drawFrame, and read pixels and renderer
 * statistics. Definitions come from fixture property lists or are built in code.
 */
#include <gtest/gtest.h>

#include "NodesGLTest.h"
#include "NodesTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

using testing::LogCapture;

// A steady stream straight up at 100 units a second, for position tests.
EmitterDef streamUp() {
    // Ten births a second, each living 5 s, make about 50 alive at a time, so the cap of 100 never
    // holds back a birth.
    EmitterDef d;
    d.maxParticles = 100;
    d.lifespan = 5;
    d.emissionRate = 10;
    d.speed = 100;
    d.angle = 90;
    d.startSize = 4;
    return d;
}

TEST(ParticleSystemQuad, AFiniteSystemRemovesItselfOnceItsLastParticleIsGone) {
    test::HeadlessDirector director;
    // The RefPtr keeps the system alive after it has taken itself off the scene, so that its count
    // and parent can still be read at the end.
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create(testing::fixturesDir() + "burst.plist");
    ASSERT_EQ(system->getTotalParticles(), 20);
    EXPECT_TRUE(system->isAutoRemoveOnFinish()) << "a finished burst must not stay on its parent by default";
    director.scene()->addChild(system, 0, 100015);

    director.stepSeconds(0.1);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    director.stepSeconds(0.15);
    // The 0.2 s of emission are over; what was born still lives.
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(director.scene()->getChildByTag(100015), system.get());
    // Each particle lives 0.3 s: by 0.55 s all are gone, and so is the system.
    director.stepSeconds(0.35);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(director.scene()->getChildByTag(100015), nullptr);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST(ParticleSystemQuad, WithoutAutoRemoveAFinishedSystemStaysAndCanStartAgain) {
    test::HeadlessDirector director;
    // A plain pointer is enough here, because the system stays a child of the scene, which holds
    // on to it.
    ParticleSystemQuad* system = ParticleSystemQuad::create(testing::fixturesDir() + "burst.plist");
    system->setAutoRemoveOnFinish(false);
    director.scene()->addChild(system);
    // Emission and the last particle's life end by 0.2 + 0.3 = 0.5 s, well within this second.
    director.stepSeconds(1);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), director.scene());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    director.stepSeconds(0.1);
    EXPECT_GT(system->getParticleCount(), 0);
}

TEST(ParticleSystemQuad, StoppingAnEndlessSystemLetsItFinish) {
    test::HeadlessDirector director;
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create(streamUp());
    director.scene()->addChild(system);
    director.stepSeconds(1);
    EXPECT_TRUE(system->isActive());
    system->stopSystem();
    // The youngest particles were born just before the stop and live 5 s, so after 4 s some
    // remain; the 1.5 s that follow take the last of them.
    director.stepSeconds(4);
    EXPECT_EQ(system->getParent(), director.scene()) << "particles still alive";
    director.stepSeconds(1.5);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST(ParticleSystemQuad, ABrokenOrMissingFileIsLoggedAndTheSystemGoesQuietly) {
    test::HeadlessDirector director;
    struct Case {
        const char* name;
        std::string file;
        const char* logged;
    };
    // The second file exists and can be read, but describes a sprite sheet; the log must name the
    // key that is absent.
    const Case cases[] = {
        {"missing", testing::fixturesDir() + "no-such.plist", "no-such.plist"},
        {"not particles", testing::fixturesDir() + "sheet.plist", "maxParticles"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a line logged for the one before cannot satisfy this
        // check.
        LogCapture logs;
        RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create(c.file);
        ASSERT_NE(system, nullptr) << c.name;
        EXPECT_TRUE(logs.has({c.logged})) << c.name;
        EXPECT_FALSE(system->isActive()) << c.name;
        // create() still returns a node for a bad file. Inactive and without particles, it counts
        // as finished and leaves its parent in the first step.
        director.scene()->addChild(system);
        director.step(1);
        EXPECT_EQ(system->getParent(), nullptr) << c.name;
    }
}

TEST(ParticleSystemQuad, PositionTypeDecidesWhetherParticlesFollowTheNode) {
    struct Case {
        ParticleSystem::PositionType type;
        float expectedX;  // where the first particle is drawn, in the scene, after the holder moved 50 right
    };
    // The system sits at (100, 0) in a holder at (0, 0); after a second the
    // holder moves right by 50 and the system left by 30 within it.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, 100},      // stays where it was born in the world
        {ParticleSystem::PositionType::RELATIVE, 150},  // stays in the holder, which moved
        {ParticleSystem::PositionType::GROUPED, 120},   // moves with the system
    };
    for (const Case& c : cases) {
        test::HeadlessDirector director;
        Node* holder = Node::create();
        director.scene()->addChild(holder);
        ParticleSystemQuad* system = ParticleSystemQuad::create(streamUp());
        system->setPositionType(c.type);
        system->setPosition(100, 0);
        holder->addChild(system);
        director.step(7);  // one particle, born at about 0.1 s
        ASSERT_GE(system->getParticleCount(), 1);
        holder->setPosition(50, 0);
        system->setPosition(70, 0);
        // Stopped before the step, the system cannot give birth at the new place, so the particle
        // read below was born before the move.
        system->stopSystem();
        director.step(1);
        const Mat4 worldToNode = system->getWorldToNodeTransform();
        const Particle& p = system->getEmitter().particles()[0];
        // particlePosition answers in the system's own space, whatever the position type;
        // converting back to the world makes the three cases comparable. The stream goes straight
        // up, so flight does not change x.
        Vec2 inScene = system->convertToWorldSpace(system->particlePosition(p, worldToNode));
        EXPECT_NEAR(inScene.x, c.expectedX, 0.5) << static_cast<int>(c.type);
    }
}

class ParticleDrawTest : public testing::NodesGLTest {
protected:
    // A member of the derived fixture is destroyed before the base's gl_, so what the pool still
    // holds is let go while the GL context exists.
    AutoreleasePool pool_;
};

TEST_F(ParticleDrawTest, ParticlesAreDrawnInOneCallAndAMirroredEmitterSpraysTheOtherWay) {
    EmitterDef d;
    d.maxParticles = 30;
    d.lifespan = 10;
    d.emissionRate = 1000;
    d.speed = 100;
    d.angle = 0;  // to the right
    d.startSize = 6;
    d.startColor = {1, 1, 1, 1};
    d.finishColor = {1, 1, 1, 1};
    struct Case {
        const char* name;
        float scaleX;
        int litX, darkX;
    };
    // After 0.2 s at speed 100 the particles are 20 units out: 32 + 20 = 52, or 32 - 20 = 12 when
    // mirrored. The opposite point must stay black.
    const Case cases[] = {{"plain", 1, 52, 12}, {"mirrored", -1, 12, 52}};
    for (const Case& c : cases) {
        ParticleSystemQuad* system = ParticleSystemQuad::create(d);
        system->setScaleX(c.scaleX);
        system->setPosition(32, 32);
        system->update(0.002f);
        // Stopping after the first tiny step keeps the particles in one bunch; later births would
        // leave a trail back to the emitter.
        system->stopSystem();
        system->update(0.2f);  // 20 units out
        ASSERT_GT(system->getParticleCount(), 0);
        drawFrame(system);
        EXPECT_EQ(gl_.renderer().getStats().drawCalls, 1u) << c.name;
        EXPECT_GT(pixel(c.litX, 32).r, 100) << c.name;
        EXPECT_EQ(pixel(c.darkX, 32).r, 0) << c.name;
    }
}

TEST_F(ParticleDrawTest, ThePictureComesFromTheFileOrASpriteFrameOrIsASoftDot) {
    // The sheet must be in the cache before framed.plist is loaded below, because its picture name
    // is the name of a frame in that sheet.
    ASSERT_TRUE(
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(testing::fixturesDir() + "sheet.plist"));
    ParticleSystemQuad* fromFile = ParticleSystemQuad::create(testing::fixturesDir() + "burst.plist");
    ASSERT_NE(fromFile->getTexture(), nullptr);
    EXPECT_NE(fromFile->getTexture()->getPath().find("dot.png"), std::string::npos);
    // (SRC_ALPHA, ONE) in the file: kept as given, drawn additive on premultiplied colour.
    EXPECT_EQ(fromFile->getBlendFunc(), (BlendFunc{blend::kSrcAlpha, blend::kOne}));

    std::string text = testing::readFixture("burst.plist");
    std::string dir = ::testing::TempDir();
    for (auto [name, picture] : {std::pair<std::string, std::string>{"framed.plist", "rotated.png"},
                                 {"lost.plist", "nothing.png"}}) {
        std::string t = text;
        // 7 is the length of "dot.png".
        t.replace(t.find("dot.png"), 7, picture);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // create() reads it.
        std::ofstream(dir + name) << t;
    }
    ParticleSystemQuad* framed = ParticleSystemQuad::create(dir + "framed.plist");
    EXPECT_EQ(framed->getTexture(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("rotated.png")->getTexture());

    LogCapture logs;
    ParticleSystemQuad* lost = ParticleSystemQuad::create(dir + "lost.plist");
    EXPECT_TRUE(logs.has({"lost.plist", "nothing.png"}));
    ASSERT_NE(lost->getTexture(), nullptr) << "drawn with the soft dot";
    // Having a texture is not enough: the fallback must also produce quads when the system is
    // drawn.
    lost->setPosition(32, 32);
    lost->update(0.05f);
    drawFrame(lost);
    EXPECT_GT(gl_.renderer().getStats().quads, 0u);
}

}  // namespace
}  // namespace engine
