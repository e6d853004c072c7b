/*
 * Checks how EmitterDef::parse reads a particle property list, and where it draws the line between
 * repairing and refusing. A single bad value is clamped or replaced and the parse still succeeds;
 * a document without maxParticles, or one that is no property list, gives false. Tests that need
 * particular keys build their text with particleFile(), while the usual keys come from a fixture.
 */
#include <gtest/gtest.h>

#include "FormatsTestSupport.h"
#include "engine/formats/EmitterDef.h"

namespace engine {
namespace {

using engine::formats::support::LogCapture;
using engine::formats::support::readFixture;

// maxParticles is always supplied because parse refuses a file without it. The extra keys follow
// it in the same dict, so a test can add entries or give maxParticles again to override the 10.
std::string particleFile(const std::string& keys) {
    return "<plist version=\"1.0\"><dict><key>maxParticles</key><real>10</real>" + keys + "</dict></plist>";
}

TEST(EmitterDef, ReadsTheUsualKeys) {
    EmitterDef def;
    ASSERT_TRUE(EmitterDef::parse(readFixture("burst.plist"), "burst.plist", def));
    EXPECT_EQ(def.type, EmitterDef::Type::Gravity);
    EXPECT_EQ(def.maxParticles, 20);
    EXPECT_FLOAT_EQ(def.duration, 0.2f);
    EXPECT_FLOAT_EQ(def.lifespan, 0.3f);
    EXPECT_FLOAT_EQ(def.angle, 90);
    EXPECT_FLOAT_EQ(def.angleVariance, 30);
    EXPECT_FLOAT_EQ(def.speed, 60);
    EXPECT_EQ(def.gravity, Vec2(0, -100));
    EXPECT_EQ(def.sourcePositionVariance, Vec2(2, 2));
    EXPECT_FLOAT_EQ(def.startSize, 8);
    EXPECT_FLOAT_EQ(def.finishSize, 4);
    EXPECT_EQ(def.startColor, Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(def.finishColor, Color4F(1, 1, 0, 0));
    EXPECT_EQ(def.blendSource, 770u);
    EXPECT_EQ(def.blendDestination, 1u);
    EXPECT_EQ(def.textureFileName, "dot.png");
    // 20 particles living 0.3 s each: one birth every 15 ms keeps the pool full.
    EXPECT_FLOAT_EQ(def.effectiveEmissionRate(), 20 / 0.3f);
}

// Key spelling is uneven: the radial variance is shortened to radialAccelVariance, while the
// tangential one is written out. The two get different values, 3 and 4, so that a mix-up between
// their fields would show.
TEST(EmitterDef, RadialKeys) {
    EmitterDef def;
    ASSERT_TRUE(EmitterDef::parse(
        particleFile("<key>emitterType</key><integer>1</integer>"
                     "<key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>5</real>"
                     "<key>minRadius</key><real>10</real><key>rotatePerSecond</key><real>-90</real>"
                     "<key>radialAccelVariance</key><real>3</real>"
                     "<key>tangentialAccelerationVariance</key><real>4</real>"),
        "ring.plist", def));
    EXPECT_EQ(def.type, EmitterDef::Type::Radial);
    EXPECT_FLOAT_EQ(def.maxRadius, 100);
    EXPECT_FLOAT_EQ(def.maxRadiusVariance, 5);
    EXPECT_FLOAT_EQ(def.minRadius, 10);
    EXPECT_FLOAT_EQ(def.rotatePerSecond, -90);
    EXPECT_FLOAT_EQ(def.radialAccelerationVariance, 3);
    EXPECT_FLOAT_EQ(def.tangentialAccelerationVariance, 4);
}

TEST(EmitterDef, MissingKeysKeepTheirDefaults) {
    EmitterDef def;
    ASSERT_TRUE(EmitterDef::parse(particleFile(""), "min.plist", def));
    // A fresh object supplies some of the expected values, so those checks keep holding when a
    // default in EmitterDef changes.
    EmitterDef defaults;
    EXPECT_EQ(def.maxParticles, 10);
    EXPECT_EQ(def.duration, EmitterDef::kDurationForever);
    EXPECT_EQ(def.finishSize, EmitterDef::kSizeSameAsStart);
    EXPECT_EQ(def.lifespan, defaults.lifespan);
    EXPECT_EQ(def.startColor, defaults.startColor);
    EXPECT_EQ(def.blendSource, defaults.blendSource);
    EXPECT_TRUE(def.textureFileName.empty());
}

TEST(EmitterDef, BadValuesAreLoggedAndMadeSafe) {
    // check is a plain function pointer. The lambdas in the table convert to it only because they
    // capture nothing.
    struct Case {
        const char* name;
        std::string keys;
        const char* logged;  // "" when the value is corrected without a word
        bool (*check)(const EmitterDef&);
    };
    // Counts are clamped at both ends: 1e9 becomes kMaxParticlesLimit and -5 becomes 0. An
    // emitterType that is no known whole number falls back to Gravity; 1e30 is among the cases
    // because it fits no 64-bit integer, and casting such a value is undefined in C++. Colours and
    // durations are corrected without a logged text to look for: red 3 becomes 1, and a duration
    // of -3 becomes kDurationForever.
    const Case cases[] = {
        {"huge count", "<key>maxParticles</key><real>1e9</real>", "maxParticles",
         [](const EmitterDef& d) { return d.maxParticles == EmitterDef::kMaxParticlesLimit; }},
        {"negative count", "<key>maxParticles</key><real>-5</real>", "maxParticles",
         [](const EmitterDef& d) { return d.maxParticles == 0; }},
        {"negative life", "<key>particleLifespan</key><real>-1</real>", "particleLifespan",
         [](const EmitterDef& d) { return d.lifespan == 0; }},
        {"unknown type", "<key>emitterType</key><real>7</real>", "emitterType",
         [](const EmitterDef& d) { return d.type == EmitterDef::Type::Gravity; }},
        {"fractional type", "<key>emitterType</key><real>1.5</real>", "emitterType",
         [](const EmitterDef& d) { return d.type == EmitterDef::Type::Gravity; }},
        {"type beyond any integer", "<key>emitterType</key><real>1e30</real>", "emitterType",
         [](const EmitterDef& d) { return d.type == EmitterDef::Type::Gravity; }},
        {"not a blend factor", "<key>blendFuncSource</key><integer>12345</integer>", "blendFuncSource",
         [](const EmitterDef& d) { return d.blendSource == EmitterDef{}.blendSource; }},
        {"text for a number", "<key>speed</key><string>fast</string>", "speed",
         [](const EmitterDef& d) { return d.speed == 0; }},
        {"colour above 1", "<key>startColorRed</key><real>3</real>", "",
         [](const EmitterDef& d) { return d.startColor.r == 1; }},
        {"negative duration other than -1", "<key>duration</key><real>-3</real>", "",
         [](const EmitterDef& d) { return d.duration == EmitterDef::kDurationForever; }},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        EmitterDef def;
        std::string keys = c.keys;
        // A later key wins, so these override the maxParticles of particleFile().
        ASSERT_TRUE(EmitterDef::parse(particleFile(keys), "Particles/odd.plist", def)) << c.name;
        EXPECT_TRUE(c.check(def)) << c.name;
        // Looks at the first character, so an empty string skips the log check.
        if (*c.logged) {
            EXPECT_TRUE(logs.has({"Particles/odd.plist", c.logged})) << c.name;
        }
    }
}

TEST(EmitterDef, RefusesWhatIsNoParticleFile) {
    // One capture serves both calls; the different file names keep their messages apart.
    LogCapture logs;
    EmitterDef def;
    // Being a well-formed property list is not enough: this one is refused for its lack of
    // maxParticles, the key that marks a particle file.
    EXPECT_FALSE(
        EmitterDef::parse("<plist><dict><key>frames</key><dict/></dict></plist>", "Particles/x.plist", def));
    EXPECT_TRUE(logs.has({"Particles/x.plist", "maxParticles"}));
    EXPECT_FALSE(EmitterDef::parse("garbage", "Particles/y.plist", def));
    EXPECT_TRUE(logs.has({"Particles/y.plist", "not a property list"}));
}

}  // namespace
}  // namespace engine
