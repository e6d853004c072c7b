/*
 * Runs armature JSON through ArmatureFileDef::parse() and checks the resulting definitions
 * together with the log lines it leaves. Input falls into three groups: good files, which parse
 * silently; files with stray bone names, which still parse but log each one dropped; and broken
 * files, which give false and a single line naming file and problem. A LogCapture is set up before
 * each parse whose messages are checked. The last test builds very long and very wide skeletons in
 * code to check the limit on how deep bones may nest.
 */
#include <gtest/gtest.h>

#include "FormatsTestSupport.h"
#include "engine/formats/ArmatureDef.h"

namespace engine::armature {
namespace {

using engine::formats::support::deepArrays;
using engine::formats::support::LogCapture;
using engine::formats::support::readFixture;

TEST(ArmatureDefTest, ReadsTheFixtureWithDefaultsAndDerivedValues) {
    ArmatureFileDef def;
    LogCapture log;
    // The second argument is the name used in messages; the text itself comes from the first.
    // ASSERT stops the test on failure, since the checks below index into what was parsed.
    ASSERT_TRUE(ArmatureFileDef::parse(readFixture("Walker.ExportJson"), "Walker.ExportJson", def))
        << log.all();
    EXPECT_TRUE(log.lines().empty()) << log.all();
    EXPECT_TRUE(def.sheets.empty());
    ASSERT_EQ(def.armatures.size(), 1u);
    const ArmatureDef& a = def.armatures[0];
    EXPECT_EQ(a.size, Size(64, 96));
    EXPECT_EQ(a.anchor, Vec2(0.5f, 0));
    ASSERT_EQ(a.bones.size(), 4u);
    // Parents are held as indexes into the same bones list, with -1 for a root, so the list must
    // keep its order after parsing.
    EXPECT_EQ(a.bones[0].parentIndex, -1);
    EXPECT_EQ(a.bones[1].parentIndex, 0);
    EXPECT_EQ(a.bones[2].parentIndex, 1);
    EXPECT_EQ(a.bones[3].z, -1);
    EXPECT_EQ(a.bones[3].rotation, 10);
    EXPECT_EQ(a.findBone("Layer_eyeball_left"), 2);
    // A name that is not found also gives -1, so a result has to be checked before it is used as
    // an index.
    EXPECT_EQ(a.findBone("nope"), -1);

    ASSERT_EQ(def.animations.size(), 1u);
    const AnimationDef& anim = def.animations[0];
    EXPECT_EQ(anim.frameRate, 60);
    ASSERT_EQ(anim.movements.size(), 3u);
    const MovementDef& blink = anim.movements[anim.findMovement("Ani_blink")];
    EXPECT_EQ(blink.duration, 30);
    EXPECT_FALSE(blink.loop);
    ASSERT_EQ(blink.events.size(), 1u);
    EXPECT_EQ(blink.events[0].frame, 12);
    EXPECT_EQ(blink.events[0].bone, "head");
    ASSERT_EQ(blink.tracks.size(), 1u);
    EXPECT_EQ(blink.tracks[0].keyFrames[0].display, 1);
    const MovementDef& normal = anim.movements[anim.findMovement("Ani_normal")];
    EXPECT_TRUE(normal.loop);
    EXPECT_EQ(normal.blend, 4);
    const MovementDef& wave = anim.movements[anim.findMovement("Ani_wave")];
    EXPECT_EQ(wave.duration, 40) << "without a duration a movement lasts to its last key frame";
    EXPECT_EQ(wave.blend, 0);
    EXPECT_EQ(wave.tracks[0].keyFrames[1].scale, Vec2(1.5f, 1.5f));
    // Display is an optional, so a key frame that sets none stays distinct from one that picks
    // display 0.
    EXPECT_FALSE(wave.tracks[0].keyFrames[1].display.has_value());
}

TEST(ArmatureDefTest, KeyFramesAreSortedAndStrayBonesDropped) {
    // Key frames and events are listed out of order, and "ghost" is used by a track and by an
    // event although the armature has just the bone "b".
    const char* json = R"({ "armatures": [ { "name": "A", "bones": [ { "name": "b" } ] } ],
      "animations": [ { "name": "A", "movements": [ { "name": "m",
        "bones": { "b": [ { "frame": 9, "rotation": 9 }, { "frame": 3, "rotation": 3 } ],
                   "ghost": [ { "frame": 0 } ] },
        "events": [ { "frame": 5, "name": "late" }, { "frame": 1, "name": "early", "bone": "ghost" } ] } ] } ] })";
    ArmatureFileDef def;
    LogCapture log;
    // Unknown bones in an animation are no reason to refuse the file; they are logged and left
    // out.
    ASSERT_TRUE(ArmatureFileDef::parse(json, "A.ExportJson", def));
    const MovementDef& m = def.animations[0].movements[0];
    // The "ghost" track is dropped whole, leaving the one for "b".
    ASSERT_EQ(m.tracks.size(), 1u);
    EXPECT_EQ(m.tracks[0].keyFrames[0].frame, 3);
    EXPECT_EQ(m.tracks[0].keyFrames[1].frame, 9);
    EXPECT_EQ(m.events[0].name, "early");
    // An event that names an unknown bone is kept, since it can still fire by frame and name; only
    // its bone is cleared.
    EXPECT_EQ(m.events[0].bone, "");
    // The movement gives no duration, so it takes the highest key frame, 9, which was listed
    // first.
    EXPECT_EQ(m.duration, 9);
    // One line for the track and one for the event, each naming both the file and the stray bone.
    ASSERT_EQ(log.lines().size(), 2u) << log.all();
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.find("A.ExportJson"), std::string::npos) << line;
        EXPECT_NE(line.find("ghost"), std::string::npos) << line;
    }
}

// One bad input, with a label and a piece of text that the logged line must contain. The JSON is a
// std::string because one case is put together at run time.
struct BrokenArmature {
    const char* what;
    std::string json;
    const char* says;
};

class BrokenArmatureTest : public ::testing::TestWithParam<BrokenArmature> {};

TEST_P(BrokenArmatureTest, GivesFalseAndOneLineNamingTheFileAndTheProblem) {
    ArmatureFileDef def;
    LogCapture log;
    EXPECT_FALSE(ArmatureFileDef::parse(GetParam().json, "Bad.ExportJson", def));
    // Exactly one line means that parsing stops at the first problem and reports it once. ASSERT
    // also guards the lines()[0] reads below.
    ASSERT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("Bad.ExportJson"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().says), std::string::npos) << log.lines()[0];
}

// Positions are line and column counted from 1: in the trailing garbage case the x is the 16th
// character. In the nesting case the arrays start at column 12, inside an object that is already
// level 1, so the 512th bracket, at column 11 + 512 = 523, opens level 513 and is refused. A
// parent must be listed before its children, which rules out cycles and lets its index be known
// when the child is read.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenArmatureTest,
    ::testing::Values(
        BrokenArmature{"empty", "", "Bad.ExportJson:1:1: not valid JSON (armature)"},
        BrokenArmature{"trailing garbage", R"({"sheets": []} x)", "Bad.ExportJson:1:16: not valid JSON"},
        BrokenArmature{"sheets a string", R"({"sheets": "a.plist"})", "\"sheets\" must be an array"},
        BrokenArmature{
            "sheet climbing out", R"({"sheets": ["Picture/../../../etc/passwd"]})",
            "\"sheets\" entry \"Picture/../../../etc/passwd\" must name a file inside the asset folder"},
        BrokenArmature{"sheet absolute", R"({"sheets": ["/etc/passwd"]})",
                       "must name a file inside the asset folder"},
        BrokenArmature{"armature without name", R"({"armatures": [{"size": [1, 1]}]})", "needs a \"name\""},
        BrokenArmature{
            "parent listed later",
            R"({"armatures": [{"name": "A", "bones": [{"name": "c", "parent": "p"}, {"name": "p"}]}]})",
            "\"p\", which is not a bone listed before it"},
        BrokenArmature{"repeated bone",
                       R"({"armatures": [{"name": "A", "bones": [{"name": "b"}, {"name": "b"}]}]})",
                       "repeats a bone name"},
        BrokenArmature{"displays not strings",
                       R"({"armatures": [{"name": "A", "bones": [{"name": "b", "displays": [1]}]}]})",
                       "\"displays\" must be an array of sprite frame names"},
        BrokenArmature{"frame rate zero", R"({"animations": [{"name": "A", "frameRate": 0}]})",
                       "\"frameRate\" must be a positive number"},
        BrokenArmature{"loop a number",
                       R"({"animations": [{"name": "A", "movements": [{"name": "m", "loop": 1}]}]})",
                       "\"loop\" must be true or false"},
        BrokenArmature{"duration zero",
                       R"({"animations": [{"name": "A", "movements": [{"name": "m", "duration": 0}]}]})",
                       "\"duration\" must be a whole number of frames"},
        BrokenArmature{"two key frames on one frame",
                       R"({"animations": [{"name": "A", "movements": [{"name": "m",
                           "bones": {"b": [{"frame": 2}, {"frame": 2}]}}]}]})",
                       "two key frames at frame 2"},
        BrokenArmature{"key frame without frame",
                       R"({"animations": [{"name": "A", "movements": [{"name": "m",
                           "bones": {"b": [{"rotation": 2}]}}]}]})",
                       "key frame 0 \"frame\" must be a frame number"},
        BrokenArmature{"opacity too big",
                       R"({"animations": [{"name": "A", "movements": [{"name": "m",
                           "bones": {"b": [{"frame": 0, "opacity": 300}]}}]}]})",
                       "\"opacity\" must be a number 0-255"},
        BrokenArmature{
            "event without name",
            R"({"animations": [{"name": "A", "movements": [{"name": "m", "events": [{"frame": 1}]}]}]})",
            "events[0] needs a \"name\""},
        BrokenArmature{"repeated movement",
                       R"({"animations": [{"name": "A", "movements": [{"name": "m"}, {"name": "m"}]}]})",
                       "repeats the movement \"m\""},
        BrokenArmature{"nested past any stack", R"({"sheets": )" + deepArrays() + "}",
                       "1:523: not valid JSON (armature): arrays and objects nest deeper than 512 levels"}),
    engine::testing::CaseName());

// An armature whose bones form one chain `count` long, b0 the root.
std::string boneChain(int count) {
    std::string json = R"({"armatures": [{"name": "Chain", "bones": [{"name": "b0"})";
    // Each bone names the one just before it, so the rule that parents come first holds: a count
    // of 3 gives b0, b1 under b0 and b2 under b1.
    for (int i = 1; i < count; ++i)
        json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + "\"}";
    return json + "]}]}";
}

// Bones become nested nodes: a chain past the cap is refused at its first
// bone too deep, however long it is (40,000 deep once overflowed the stack
// when a treatment opened); a chain at the cap and a skeleton of many
// siblings are read whole.
TEST(ArmatureDefTest, BoneChainsDeeperThanTheCapAreRefusedAtTheirFirstBoneTooDeep) {
    // Taken from the definition itself, so the expected messages and indexes follow if the limit
    // changes.
    const int cap = ArmatureDef::kMaxBoneDepth;
    {
        ArmatureFileDef def;
        LogCapture log;
        EXPECT_FALSE(ArmatureFileDef::parse(boneChain(40000), "Deep.ExportJson", def));
        ASSERT_EQ(log.lines().size(), 1u) << log.all();
        // A root counts as 1 deep, so bone i of the chain lies i + 1 deep. The bone at index cap
        // is the first past the limit, and the thousands behind it add no lines of their own.
        EXPECT_EQ(log.lines()[0], "armature Deep.ExportJson: armature \"Chain\" bones[" +
                                      std::to_string(cap) + "] \"b" + std::to_string(cap) + "\" lies " +
                                      std::to_string(cap + 1) + " bones deep; bones may nest at most " +
                                      std::to_string(cap) + " deep");
    }
    ArmatureFileDef atCap;
    ASSERT_TRUE(ArmatureFileDef::parse(boneChain(cap), "Cap.ExportJson", atCap));
    // The last of cap bones has index cap - 1, so its parent is at cap - 2. This depth is still
    // allowed.
    EXPECT_EQ(atCap.armatures[0].bones.back().parentIndex, cap - 2);

    // All 40,000 siblings hang directly under the root, only 2 deep: the limit is on depth and not
    // on the number of bones.
    std::string wide = R"({"armatures": [{"name": "Wide", "bones": [{"name": "root"})";
    for (int i = 0; i < 40000; ++i)
        wide += R"(, {"name": "s)" + std::to_string(i) + R"(", "parent": "root"})";
    wide +=
        R"(]}], "animations": [{"name": "Wide", "movements": [{"name": "m", "bones": {"s39999": [{"frame": 0}]}}]}]})";
    ArmatureFileDef flat;
    ASSERT_TRUE(ArmatureFileDef::parse(wide, "Wide.ExportJson", flat));
    // The root and its 40,000 children.
    EXPECT_EQ(flat.armatures[0].bones.size(), 40001u);
    // The track names the last sibling, so it survives only if bone names are matched against the
    // whole list.
    EXPECT_EQ(flat.animations[0].movements[0].tracks.size(), 1u);
}

}  // namespace
}  // namespace engine::armature
