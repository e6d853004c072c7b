/*
 * Drives an armature frame by frame through a headless director and checks what comes out:
 * movement events, frame events, bone poses, displays and log lines. The first fixture puts one
 * armature in the scene and notes each movement event with the number of the step that raised it,
 * so timing is compared as plain strings such as "30 COMPLETE Ani_blink". At speed 1 a step is one
 * frame, so a test plays a movement, runs some steps and reads that list or the bones' pose nodes.
 * The second fixture leaves registering armature files to the test itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArmatureTestSupport.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "support/HeadlessDirector.h"

namespace engine::armature {
namespace {

using support::LogCapture;

// The switch has no default, so a compiler can warn when an event type is added; "?" covers a
// value outside the listed ones.
const char* typeName(MovementEventType t) {
    switch (t) {
        case MovementEventType::START:
            return "START";
        case MovementEventType::COMPLETE:
            return "COMPLETE";
        case MovementEventType::LOOP_COMPLETE:
            return "LOOP_COMPLETE";
    }
    return "?";
}

// The fixture "Walker": a 64 x 96 box anchored at its bottom centre; body at
// (32, 24), head 40 above it, the left eye at (-6, 4) in the head.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FileUtils is shared by the whole process. Rebuilding it first keeps a search path left
        // by an earlier test from deciding which file is found.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->addSearchPath(support::fixturesDir());
        // Registration has to come before create, which gives null for a name that isn't
        // registered. A failed ASSERT here also skips the test body, so the tests can use armature
        // without checking it.
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Walker.ExportJson"));
        armature = Armature::create("Walker");
        ASSERT_NE(armature, nullptr);
        armature->setPosition(Vec2(100, 100));
        hd.scene()->addChild(armature);
        // The entry is written before onMovement runs, so a hook that plays, stops or removes
        // something can't change the order of the list.
        armature->getAnimation()->setMovementEventListener(
            [this](Armature* a, MovementEventType type, const std::string& id) {
                EXPECT_EQ(a, armature);
                events.push_back(std::to_string(step) + " " + typeName(type) + " " + id);
                if (onMovement) onMovement(type, id);
            });
    }
    // The director and its scene are members and go after this, so the armature has to outlive the
    // manager it was created from.
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        FileUtils::destroyInstance();
    }

    // step goes up before the director moves, so an event raised inside hd.step() carries the
    // number of the step in progress, counted from 1.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++step;
            hd.step();
        }
    }

    ArmatureAnimation* anim() { return armature->getAnimation(); }
    // Measured at the display node, so the result includes the armature's place, the poses of the
    // parent bones and the bone's own offset. The name must be one of the armature's bones, since
    // getBone gives null for others.
    Vec2 worldOf(const std::string& bone) {
        return armature->getBone(bone)->getDisplayRenderNode()->convertToWorldSpaceAR(Vec2(0, 0));
    }

    // Declared before hd, so the sink is in place before the director starts and is put back after
    // the director is gone.
    LogCapture quiet;  // the fixture's frames are not loaded here; their lines are expected
    test::HeadlessDirector hd;
    // Not an owning pointer: the scene's reference keeps the armature alive, so don't use it once
    // the armature has left the scene.
    Armature* armature = nullptr;
    int step = 0;
    std::vector<std::string> events;
    // Hook for acting from inside a movement callback; while it is empty, events are just
    // recorded.
    std::function<void(MovementEventType, const std::string&)> onMovement;
};

TEST_F(ArmatureTest, ThirtyFramesAtSixtyPerSecondCompleteOnceAfterHalfASecond) {
    anim()->play("Ani_blink");
    EXPECT_TRUE(anim()->isPlaying());
    EXPECT_EQ(anim()->getCurrentMovementID(), "Ani_blink");
    run(29);
    EXPECT_EQ(events, std::vector<std::string>{"1 START Ani_blink"});
    run(1);
    EXPECT_EQ(events, (std::vector<std::string>{"1 START Ani_blink", "30 COMPLETE Ani_blink"}));
    // Sixty more steps would be enough for two further runs of the blink, so a restart or a
    // repeated COMPLETE would show up.
    run(60);
    EXPECT_EQ(events.size(), 2u) << "one COMPLETE only";
    EXPECT_FALSE(anim()->isPlaying());
    EXPECT_TRUE(anim()->isComplete());
    EXPECT_EQ(anim()->getCurrentMovementID(), "");
}

TEST_F(ArmatureTest, ALoopingMovementReportsEachLoopAndNeverCompletes) {
    anim()->play("Ani_normal");
    // Ani_normal lasts 20 frames, so its loops end on steps 20, 40 and 60. Step 61 shows that the
    // next loop has begun without a second START.
    run(61);
    EXPECT_EQ(events,
              (std::vector<std::string>{"1 START Ani_normal", "20 LOOP_COMPLETE Ani_normal",
                                        "40 LOOP_COMPLETE Ani_normal", "60 LOOP_COMPLETE Ani_normal"}));
    EXPECT_TRUE(anim()->isPlaying());

    // loop = 0 plays the looping movement once; loop = 1 loops a one-shot.
    events.clear();
    anim()->play("Ani_normal", 0, 0);
    // Played after step 61, so START comes on 62 and the 20th frame on 81. The remaining steps
    // show that it doesn't loop.
    run(40);
    EXPECT_EQ(events, (std::vector<std::string>{"62 START Ani_normal", "81 COMPLETE Ani_normal"}));
    events.clear();
    anim()->play("Ani_blink", 0, 1);
    // Step 101 is done by now, so the 30 frame blink ends its loops on 131 and 161.
    run(60);
    EXPECT_EQ(events, (std::vector<std::string>{"102 START Ani_blink", "131 LOOP_COMPLETE Ani_blink",
                                                "161 LOOP_COMPLETE Ani_blink"}));
}

TEST_F(ArmatureTest, AFrameEventFiresOnceAtItsFrameAtAnySpeed) {
    struct Case {
        float speed;
        int step;     // the step that reaches frame 12
        int current;  // the frame reached then
    };
    // The event sits on frame 12. At speed 0.7, 17 steps reach 11.9 and 18 reach 12.6, reported as
    // the whole frame 12. At speed 5 the third step jumps from 10 to 15, so the event fires late:
    // origin stays 12 while current is 15.
    for (Case c : {Case{1, 12, 12}, Case{2, 6, 12}, Case{0.7f, 18, 12}, Case{5, 3, 15}}) {
        SCOPED_TRACE(c.speed);
        std::vector<std::string> fired;
        // Set again for each case because the listener holds a reference to this round's list,
        // which is gone when the round ends.
        anim()->setFrameEventListener([&](Bone* bone, const std::string& event, int origin, int current) {
            fired.push_back(std::to_string(step) + " " + event + " " + (bone ? bone->getName() : "-") + " " +
                            std::to_string(origin) + " " + std::to_string(current));
        });
        anim()->setSpeedScale(c.speed);
        anim()->play("Ani_blink");
        step = 0;
        // Even at 0.7 the blink is over after 43 steps, so 60 would expose a second firing.
        run(60);
        EXPECT_EQ(fired, std::vector<std::string>{std::to_string(c.step) + " time head 12 " +
                                                  std::to_string(c.current)});
    }
}

TEST_F(ArmatureTest, ListenersMayPlayStopOrRemoveFromInsideACallback) {
    // Playing the next movement from COMPLETE.
    onMovement = [this](MovementEventType type, const std::string& id) {
        if (type == MovementEventType::COMPLETE && id == "Ani_blink") anim()->play("Ani_normal");
    };
    anim()->play("Ani_blink");
    // The new movement is played on step 30 and its clock starts with the next one: START on 31,
    // and 20 frames later the loop ends on 50.
    run(51);
    EXPECT_EQ(events, (std::vector<std::string>{"1 START Ani_blink", "30 COMPLETE Ani_blink",
                                                "31 START Ani_normal", "50 LOOP_COMPLETE Ani_normal"}));

    // Stopping from a frame event: the movement never completes.
    events.clear();
    onMovement = nullptr;
    anim()->setFrameEventListener([this](Bone*, const std::string&, int, int) { anim()->stop(); });
    anim()->play("Ani_blink");
    // The blink starts after step 51, so frame 12 and its stop come on step 63, well before the
    // end that would fall on 81.
    run(60);
    EXPECT_EQ(events, std::vector<std::string>{"52 START Ani_blink"});
    EXPECT_FALSE(anim()->isPlaying());

    // Removing the armature from COMPLETE: it goes, nothing breaks.
    anim()->setFrameEventListener(nullptr);
    // Removal drops the scene's reference while the armature's own callback is still running, the
    // hardest moment for it to go.
    onMovement = [this](MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) armature->removeFromParent(true);
    };
    anim()->play("Ani_blink");
    // COMPLETE comes on the 30th of these steps, so ten more run with the armature gone.
    run(40);
    EXPECT_EQ(hd.scene()->getChildrenCount(), 0u);
}

TEST_F(ArmatureTest, KeyFramesMoveBonesAndSwitchDisplays) {
    anim()->play("Ani_normal");
    run(5);  // frame 5: body halfway to +8, arm halfway to +30 degrees and opacity 128
    const Node* body = armature->getBone("body")->getPoseNode();
    EXPECT_EQ(body->getPosition(), Vec2(32, 28));
    const Node* arm = armature->getBone("arm")->getPoseNode();
    EXPECT_FLOAT_EQ(arm->getRotation(), 10 + 15);
    // Halfway from 255 to 128 is 191.5, so the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(arm->getOpacity(), 192, 1);
    // The box's bottom-left corner is at (68, 100); the head rides on the body.
    EXPECT_EQ(worldOf("head"), Vec2(68 + 32, 100 + 24 + 4 + 40));

    Bone* head = armature->getBone("head");
    anim()->play("Ani_blink");
    // The blink shows the head's display 1 from its first step and is back on display 0 by frame
    // 20.
    run(1);
    EXPECT_EQ(head->getDisplayIndex(), 1);
    run(19);
    EXPECT_EQ(head->getDisplayIndex(), 0);
    // -1 is a valid index that means no picture: the display node stays but is hidden. It is also
    // the value the refused index below must leave in place.
    head->changeDisplayWithIndex(-1);
    EXPECT_FALSE(head->getDisplayRenderNode()->isVisible());
    head->changeDisplayWithIndex(7);  // out of range: logged and ignored
    EXPECT_EQ(head->getDisplayIndex(), -1);
}

TEST_F(ArmatureTest, ABoneMovedByCodeKeepsItsOffsetWhileTheMovementPlays) {
    anim()->play("Ani_normal");
    Bone* eye = armature->getBone("Layer_eyeball_left");
    ASSERT_NE(eye, nullptr);
    // The offset set by code and the pose set by the movement are kept apart, the first on the
    // bone and the second on its pose node, and the two add up on screen.
    eye->setPosition(Vec2(3, -2));
    const Vec2 eyeAtRest(68 + 32 - 6, 100 + 24 + 40 + 4);
    for (int frame : {5, 10, 15}) {
        run(5);
        // The body rises 0.8 a frame to 8 at frame 10 and sinks back to 0 at frame 20, which gives
        // 4, 8 and 4 here. At frame 5 the eye is expected at (94 + 3, 168 - 2 + 4) = (97, 170).
        float bodyLift = frame <= 10 ? frame * 0.8f : (20 - frame) * 0.8f;
        Vec2 expected = eyeAtRest + Vec2(3, -2) + Vec2(0, bodyLift);
        EXPECT_NEAR(worldOf("Layer_eyeball_left").x, expected.x, 1e-3) << frame;
        EXPECT_NEAR(worldOf("Layer_eyeball_left").y, expected.y, 1e-3) << frame;
        EXPECT_EQ(eye->getPosition(), Vec2(3, -2));
    }
    eye->setPosition(Vec2(0, 0));
    run(5);  // frame 20 = 0 of the next loop
    EXPECT_NEAR(worldOf("Layer_eyeball_left").y, eyeAtRest.y, 1e-3);
}

TEST_F(ArmatureTest, ATransitionBlendsFromTheShownPoseWithoutChangingTheTiming) {
    anim()->play("Ani_normal");
    run(10);  // body at +8
    const Node* body = armature->getBone("body")->getPoseNode();
    EXPECT_EQ(body->getPosition(), Vec2(32, 32));
    events.clear();
    // The second argument is the length of the blend in frames. From 32 to the blink's 24, two
    // steps are half the way, 28, and four steps arrive.
    anim()->play("Ani_blink", 4);  // the blink leaves the body at rest
    run(2);
    EXPECT_NEAR(body->getPosition().y, 28, 1e-3);
    run(2);
    EXPECT_NEAR(body->getPosition().y, 24, 1e-3);
    // 2 + 2 + 26 makes 30 steps, so the blend runs inside the movement's own 30 frames and doesn't
    // delay COMPLETE.
    run(26);
    EXPECT_EQ(events, (std::vector<std::string>{"11 START Ani_blink", "40 COMPLETE Ani_blink"}));

    // -1 takes the movement's own blend (4 frames for Ani_normal); 0 none.
    anim()->play("Ani_normal", -1);
    // The target itself moves during the blend: half of +1.6 is +0.8, hence 24.8.
    run(2);  // frame 2 of the loop is +1.6, half blended from rest
    EXPECT_NEAR(body->getPosition().y, 24.8f, 1e-3);
    // Without a blend the first pose is in place as soon as play returns, before any step.
    anim()->play("Ani_blink", 0);
    EXPECT_EQ(body->getPosition(), Vec2(32, 24));
}

TEST_F(ArmatureTest, PauseHoldsTheClockAndUnknownMovementsChangeNothing) {
    anim()->play("Ani_blink");
    run(10);
    // A paused movement counts as not playing but keeps its ID, unlike a finished one.
    anim()->pause();
    EXPECT_FALSE(anim()->isPlaying());
    EXPECT_EQ(anim()->getCurrentMovementID(), "Ani_blink");
    run(100);
    anim()->resume();
    // 10 frames before the pause and 19 after make 29, one short of the end. The 100 paused steps
    // show up in the step number alone, hence 130.
    run(19);
    EXPECT_EQ(events.size(), 1u);
    run(1);
    EXPECT_EQ(events.back(), "130 COMPLETE Ani_blink");

    anim()->play("Ani_normal");
    // Takes the sink over from the fixture's quiet capture, so the count below covers just the two
    // refused calls.
    LogCapture log;
    anim()->play("Ani_nothing");
    anim()->playWithIndex(9);
    EXPECT_EQ(anim()->getCurrentMovementID(), "Ani_normal");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("no movement \"Ani_nothing\""), std::string::npos) << log.lines()[0];
    anim()->playWithIndex(2);
    EXPECT_EQ(anim()->getCurrentMovementID(), "Ani_wave");
}

TEST_F(ArmatureTest, ContentSizeAnchorAndBoneTreeComeFromTheFile) {
    EXPECT_EQ(armature->getContentSize(), Size(64, 96));
    EXPECT_EQ(armature->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(armature->getBoneCount(), 4u);
    EXPECT_EQ(armature->getBone("Layer_eyeball_left")->getParentBone(), armature->getBone("head"));
    EXPECT_EQ(armature->getBone("body")->getParentBone(), nullptr);
    EXPECT_EQ(armature->getBone("nope"), nullptr);
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 3);
    // The arm (z -1) is drawn under the body's picture, the head over it.
    Node* bodyPose = armature->getBone("body")->getPoseNode();
    // Children are compared in draw order, so the list has to be sorted before it is read.
    bodyPose->sortAllChildren();
    const auto& children = bodyPose->getChildren();
    // Child bones hang on the parent's pose node beside its own picture, so one z order decides
    // what lies over what.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].get(), armature->getBone("arm"));
    EXPECT_EQ(children[1].get(), armature->getBone("body")->getDisplayRenderNode());
    EXPECT_EQ(children[2].get(), armature->getBone("head"));
}

// Unlike ArmatureTest it registers nothing, so a test can watch the first registration and the
// refusals.
class ArmatureDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->addSearchPath(support::fixturesDir());
    }
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        FileUtils::destroyInstance();
    }
    test::HeadlessDirector hd;
};

TEST_F(ArmatureDataManagerTest, RegistersOnceAndRefusesBrokenFiles) {
    ArmatureDataManager* data = ArmatureDataManager::getInstance();
    {
        // Each of the three refused calls logs one line, and the scope ends the capture before the
        // files that load are registered.
        LogCapture log;
        EXPECT_FALSE(data->addArmatureFileInfo("Missing.ExportJson"));
        EXPECT_FALSE(data->addArmatureFileInfo("Broken.ExportJson"));
        // A refused file leaves no armature behind, so create finds no such name and logs a line
        // of its own.
        EXPECT_EQ(Armature::create("Broken"), nullptr);
        ASSERT_EQ(log.lines().size(), 3u) << log.all();
        EXPECT_EQ(log.lines()[0], "armature Missing.ExportJson: no such file");
        EXPECT_NE(log.lines()[1].find("Broken.ExportJson"), std::string::npos) << log.lines()[1];
        EXPECT_NE(log.lines()[1].find("parent \"missing\""), std::string::npos) << log.lines()[1];
        EXPECT_NE(log.lines()[2].find("\"Broken\""), std::string::npos) << log.lines()[2];
    }
    LogCapture quiet;
    EXPECT_TRUE(data->addArmatureFileInfo("Walker.ExportJson"));
    auto first = data->getArmatureDef("Walker");
    EXPECT_TRUE(data->addArmatureFileInfo("Walker.ExportJson"));
    EXPECT_EQ(data->getArmatureDef("Walker"), first) << "a second registration reads nothing again";

    // Removing the file leaves a living armature playing on its own copy.
    RefPtr<Armature> walker = Armature::create("Walker");
    hd.scene()->addChild(walker);
    walker->getAnimation()->play("Ani_normal");
    data->removeArmatureFileInfo("Walker.ExportJson");
    EXPECT_FALSE(data->isArmatureFileRegistered("Walker.ExportJson"));
    EXPECT_EQ(Armature::create("Walker"), nullptr);
    // 30 steps take the 20 frame movement past its end, so it has to loop after its file was
    // removed.
    hd.step(30);
    EXPECT_TRUE(walker->getAnimation()->isPlaying());
    // NaN is stored as 0, which keeps it out of the frame arithmetic.
    walker->getAnimation()->setSpeedScale(NAN);
    EXPECT_EQ(walker->getAnimation()->getSpeedScale(), 0);

    // A bone kept past its armature (and the file) works on its own.
    RefPtr<Bone> eye = walker->getBone("Layer_eyeball_left");
    walker->removeFromParent();
    // Drops the test's reference after the scene's, so the armature goes while eye keeps the bone
    // alive. The bone's links to its armature and parent must then read null and not dangle.
    walker = nullptr;
    hd.step();
    EXPECT_EQ(eye->getArmature(), nullptr);
    EXPECT_EQ(eye->getParentBone(), nullptr);
    BonePose pose;
    pose.offset = Vec2(1, 2);
    eye->applyAnimatedPose(pose);
    // The pose is added to the rest position the bone took from the file: (-6, 4) + (1, 2) = (-5,
    // 6).
    EXPECT_EQ(eye->getPoseNode()->getPosition(), Vec2(-6, 4) + Vec2(1, 2));
    LogCapture log;
    eye->changeDisplayWithIndex(9);
    // The bone can still name its armature in the log, although the armature is gone.
    EXPECT_TRUE(log.has({"Walker", "Layer_eyeball_left", "no display 9"})) << log.all();
}

}  // namespace
}  // namespace engine::armature
