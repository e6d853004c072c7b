/*
 * Drives the shared patient figure through its face, eye, blink and voice calls, and reads the
 * result from the armature's movement names, its bone positions and the traced sound effects. The
 * patient is built from the player's role at the moment the instance is asked for, so the role has
 * to be set first. The fixture's helper does this in order and hands back an idle patient with an
 * empty trace. From there the tests step the clock to chosen moments around the length of a face
 * or the ten-second blink.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "support/LogCapture.h"

using engine::Vec2;

class PlayerControlTest : public TreatmentTest {
protected:
    /// The patient of `roleId` on the scene, idle (its face at rest).
    PlayerControl* patientOf(int roleId) {
        player()->currentRole = roleId;
        // A patient of an earlier call has to go first, or getInstance would hand back the one
        // built for the previous role.
        PlayerControl::destroyInstance();
        PlayerControl* patient = PlayerControl::getInstance();
        clock_.scene()->addChild(patient);
        clock_.step();
        // The eyes move only on an idle patient, so a movement still running after the first frame
        // is ended here.
        patient->stopRoleAnimation();
        // Drops what the building and the first frame traced, so effect counts in a test start
        // from zero.
        trace_.clear();
        return patient;
    }
    // Reads through the armature without a check, so the patient must have one.
    static std::string movement(PlayerControl* patient) {
        return patient->getArmature()->getAnimation()->getCurrentMovementID();
    }
    static Vec2 eye(PlayerControl* patient, const char* bone) {
        return patient->getArmature()->getBone(bone)->getPosition();
    }
};

TEST_F(PlayerControlTest, WithoutACurrentRoleThePatientIsEmptyAndEveryCallIsHarmless) {
    // No role has this id, so the patient is built without an armature and each call below has to
    // cope with that.
    player()->currentRole = 99;
    PlayerControl* patient = PlayerControl::getInstance();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->getArmature(), nullptr);
    clock_.scene()->addChild(patient);
    patient->setExpression(EXPRESSION_SAD);
    patient->playRoleAnimation(EXPRESSION_HAPPY);
    patient->stopRoleAnimation();
    patient->moveRoleEye(Vec2(100, 100));
    patient->setArmatureAnchorPoint(Vec2(0, 0));
    // Eleven seconds go past the ten-second blink tick, which must also cope with the missing
    // armature.
    clock_.stepSeconds(11);
    patient->playSoundByType(EXPRESSION_HAPPY);
    EXPECT_EQ(effects("effect_kaixin_man.ogg"), 1) << "a role outside 0..5 speaks with the male voice";
}

TEST_F(PlayerControlTest, EyesFollowADragScaledToSevenAcrossAndNineUp) {
    PlayerControl* patient = patientOf(ROLE_BOY);
    ASSERT_NE(patient->getArmature(), nullptr);
    ASSERT_TRUE(patient->isIdle());
    struct Case {
        Vec2 drag;
        Vec2 eyes;
    };
    // A drag of 640 across gives 7 and one of 960 up gives 9, in proportion between: -320 / 640 *
    // 7 = -3.5 and -480 / 960 * 9 = -4.5. The zero drag comes last because it brings the eyes back
    // to rest, which the check after the loop starts from.
    const Case cases[] = {
        {{640, 0}, {7, 0}}, {{0, 960}, {0, 9}}, {{-320, -480}, {-3.5f, -4.5f}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        patient->moveRoleEye(c.drag);
        for (const char* bone : {"Layer_eyeball_left", "Layer_eyeball_right"}) {
            EXPECT_NEAR(eye(patient, bone).x, c.eyes.x, 1e-4) << bone << " " << c.drag.x;
            EXPECT_NEAR(eye(patient, bone).y, c.eyes.y, 1e-4) << bone << " " << c.drag.y;
        }
    }
    // A face forced on the patient keeps the eyes where they are.
    patient->playRoleAnimation(EXPRESSION_HAPPY);
    EXPECT_FALSE(patient->isIdle());
    // On an idle patient this drag would give (7, 9). Eyes still at (0, 0) show that it was
    // ignored.
    patient->moveRoleEye(Vec2(640, 960));
    EXPECT_EQ(eye(patient, "Layer_eyeball_left"), Vec2(0, 0));
}

TEST_F(PlayerControlTest, HappyShowsOnceWhileSadRepeatsUntilChanged) {
    PlayerControl* patient = patientOf(ROLE_GIRL);
    patient->setExpression(EXPRESSION_HAPPY);
    EXPECT_EQ(movement(patient), "Ani_smile");
    // The stored expression falls back to normal together with the movement, which is what makes
    // the patient idle again.
    clock_.stepSeconds(1.2);  // the smile is a second long
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_EQ(patient->getExpression(), EXPRESSION_NORMAL);
    EXPECT_TRUE(patient->isIdle());

    patient->setExpression(EXPRESSION_SAD);
    // One run of the sad face would be over by now, so seeing it still means it started again.
    clock_.stepSeconds(1.6);  // past the end of the 1.5 s sad face
    EXPECT_EQ(movement(patient), "Ani_sad");
    EXPECT_EQ(patient->getExpression(), EXPRESSION_SAD);

    // The movement on show and the stored expression are separate: stopping resets the first and
    // leaves the second.
    patient->stopRoleAnimation();
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_EQ(patient->getExpression(), EXPRESSION_SAD) << "stopping does not change the face it returns to";
}

TEST_F(PlayerControlTest, BlinksEveryTenSecondsOnlyWhileIdle) {
    PlayerControl* patient = patientOf(ROLE_BOY);
    clock_.stepSeconds(9.5);
    // Started at 9.5 s and 1.5 s long, this face lasts until 11 s and so covers the tick at 10 s.
    // Played this way it runs once, unlike a sad face set with setExpression.
    patient->playRoleAnimation(EXPRESSION_SAD);  // still sad when the timer comes round
    clock_.stepSeconds(0.7);
    EXPECT_EQ(movement(patient), "Ani_sad") << "no blink over a forced face";
    clock_.stepSeconds(1.0);  // the sad face ended: idle again
    EXPECT_TRUE(patient->isIdle());
    // 9.5 + 0.7 + 1.0 + 9.0 = 20.2 s. The blink skipped at 10 s is not made up for when the face
    // ends; it waits for this tick.
    clock_.stepSeconds(9.0);  // 20 s since the start: the next tick finds the patient idle
    EXPECT_EQ(movement(patient), "Ani_eyeclose");
    EXPECT_FALSE(patient->isIdle());
    clock_.stepSeconds(0.5);
    EXPECT_EQ(movement(patient), "Ani_normal") << "after a blink the patient goes back to its face";
}

TEST_F(PlayerControlTest, ARoleMissingFacesPlaysWhatItHasAndNeverStopsTheGame) {
    Role* boy = player()->getRoleList()->getRoleByID(ROLE_BOY);
    boy->Ani = {200};  // the normal face only
    // Capturing has to begin before the patient is built, because the missing faces are logged
    // then.
    engine::testing::LogCapture log;
    PlayerControl* patient = patientOf(ROLE_BOY);
    ASSERT_NE(patient->getArmature(), nullptr);
    EXPECT_TRUE(log.has({"Config/Role.json", "\"Ani\""})) << log.all();
    EXPECT_FALSE(patient->hasExpression(EXPRESSION_SAD));
    // A face the role lacks is refused and the stored expression stays normal, so the patient is
    // not left waiting for a movement it cannot play.
    patient->setExpression(EXPRESSION_SAD);
    EXPECT_EQ(patient->getExpression(), EXPRESSION_NORMAL);
    patient->setExpression(-1);
    patient->playRoleAnimation(EXPRESSION_HAPPY);
    clock_.stepSeconds(21);  // two blink ticks with no blink to play
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_EQ(tracedWithPrefix("assert "), 0);

    // Without even the normal face there is nothing to build an armature for. The helper drops the
    // earlier patient, so the changed record is read.
    boy->Ani.clear();
    patient = patientOf(ROLE_BOY);
    EXPECT_EQ(patient->getArmature(), nullptr) << "no face at all: an empty patient";
    EXPECT_EQ(tracedWithPrefix("assert "), 0);
}

TEST_F(PlayerControlTest, SpeaksWithTheVoiceOfItsRole) {
    struct Case {
        int role;
        int expression;
        const char* sound;  // null: silent
    };
    // The role picks the voice and the expression picks the sound. Boy, dark-skinned and man share
    // the male files; girl, waiter and woman share the female ones. Closed eyes and the normal
    // face have no sound.
    const Case cases[] = {
        {ROLE_BOY, EXPRESSION_HAPPY, "effect_kaixin_man.ogg"},
        {ROLE_GIRL, EXPRESSION_HAPPY, "effect_kaixin_woman.ogg"},
        {ROLE_WAITER, EXPRESSION_SAD, "effect_nanguo_woman.ogg"},
        {ROLE_DARK_SKINNED, EXPRESSION_SAD, "effect_nanguo_man.ogg"},
        {ROLE_MAN, EXPRESSION_HAPPY, "effect_kaixin_man.ogg"},
        {ROLE_WOMAN, EXPRESSION_SAD, "effect_nanguo_woman.ogg"},
        {ROLE_GIRL, EXPRESSION_CLOSE_EYES, nullptr},
        {ROLE_BOY, EXPRESSION_NORMAL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "role " << c.role << " expression " << c.expression);
        PlayerControl* patient = patientOf(c.role);
        patient->playSoundByType(c.expression);
        // Counting all effects as well as the named one catches a second sound, and a sound in the
        // silent cases. The helper cleared the trace, so the count belongs to this case alone.
        EXPECT_EQ(tracedWithPrefix("effect-play "), c.sound ? 1 : 0);
        if (c.sound) {
            EXPECT_EQ(effects(c.sound), 1);
        }
    }
}

TEST_F(PlayerControlTest, ShownAgainAfterItsScreenLeftWithCleanUpThePatientStillLives) {
    PlayerControl* patient = patientOf(ROLE_BOY);
    engine::Node* treatment = engine::Node::create();
    clock_.scene()->addChild(treatment);
    patient->removeFromParent(false);
    treatment->addChild(patient);
    clock_.step();
    // The clean-up reaches the children too and stops the patient's timers and those of its
    // armature. The patient itself outlives its parent because the instance still holds it.
    treatment->removeFromParent(true);  // the treatment screen leaves for the decoration stage
    ASSERT_EQ(PlayerControl::peekInstance(), patient) << "the instance keeps the patient";

    engine::Node* decoration = engine::Node::create();
    clock_.scene()->addChild(decoration);
    patient->removeFromParent(false);
    decoration->addChild(patient);
    patient->setExpression(EXPRESSION_HAPPY);
    clock_.stepSeconds(1.2);
    EXPECT_EQ(movement(patient), "Ani_normal") << "the face moves on: the armature's clock runs";
    clock_.stepSeconds(9);  // 10.2 s on this screen: the blink of the 10 s tick
    EXPECT_EQ(movement(patient), "Ani_eyeclose") << "and the blink timer too";
}

TEST_F(PlayerControlTest, DestroyingThePatientTakesItOffTheScreenAndTheNextIsNew) {
    // The extra reference keeps the first patient alive after destroyInstance. Its parent can then
    // still be read, and its address cannot be reused by the second patient, which would spoil the
    // comparison below.
    engine::RefPtr<PlayerControl> first(patientOf(ROLE_BOY));
    ASSERT_EQ(first->getParent(), clock_.scene());
    PlayerControl::destroyInstance();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(PlayerControl::peekInstance(), nullptr);
    PlayerControl::destroyInstance();  // twice is harmless
    player()->currentRole = ROLE_GIRL;
    PlayerControl* second = PlayerControl::getInstance();
    EXPECT_NE(second, first.get());
    ASSERT_NE(second->getArmature(), nullptr);
    // The armature's name shows that the second patient was built from the role set just now.
    EXPECT_EQ(second->getArmature()->getArmatureName(), "Role1");
    EXPECT_EQ(second->getContentSize(), second->getArmature()->getContentSize());
}
