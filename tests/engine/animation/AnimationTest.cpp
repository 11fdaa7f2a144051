// Animation parameters and the procedural character rig posed from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationWorld.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sets parameters on an Animator and checks what the CharacterRig makes of them. The first two
// tests use the Animator alone and run no frames, so they cover just storing, type checks and
// triggers. The RigTest fixture builds one character with bones, Animator and rig. Its tests set
// parameters, step frames and then read back the pose name and bone pitches in degrees. Frames
// must run between a write and a pose check, since the pose takes time to settle.
TEST(AnimatorTest, ParametersKeepTheirTypeAndTriggersStaySetUntilConsumed) {
    Engine engine;
    SceneObject& o = engine.CreateObject("character");
    auto& a = o.AddComponent<Animator>();
    a.AddParameter("MovementInput", AnimatorParameterType::Float);
    a.AddParameter("Count", AnimatorParameterType::Int);
    a.AddParameter("IsSitting", AnimatorParameterType::Bool);
    a.AddParameter("Die", AnimatorParameterType::Trigger);
    a.SetFloat("MovementInput", 0.8f);
    a.SetInteger("Count", 3);
    a.SetBool("IsSitting", true);
    EXPECT_FLOAT_EQ(a.GetFloat("MovementInput"), 0.8f);
    EXPECT_EQ(a.GetInteger("Count"), 3);
    EXPECT_TRUE(a.GetBool("IsSitting"));
    EXPECT_FALSE(a.IsTriggerSet("Die"));
    a.SetTrigger("Die");
    EXPECT_TRUE(a.IsTriggerSet("Die"));
    // Consuming reports true once and clears the trigger, so the second call gives false. Looking
    // with IsTriggerSet leaves it set.
    EXPECT_TRUE(a.ConsumeTrigger("Die"));
    EXPECT_FALSE(a.ConsumeTrigger("Die"));
    a.SetTrigger("Die");
    a.ResetTrigger("Die");
    EXPECT_FALSE(a.IsTriggerSet("Die"));
}

TEST(AnimatorTest, WritingAnUndeclaredParameterWarnsOnceAndChangesNothing) {
    Engine engine;
    SceneObject& o = engine.CreateObject("character");
    auto& a = o.AddComponent<Animator>();
    LogCapture log;
    // Two writes with different values give one warning, so it is counted per name and not per
    // write.
    a.SetBool("IsDancing", true);
    a.SetBool("IsDancing", false);
    EXPECT_EQ(log.Count("Parameter 'IsDancing' does not exist."), 1);
    EXPECT_FALSE(a.HasParameter("IsDancing"));
    a.AddParameter("Speed", AnimatorParameterType::Float);
    // "Speed" exists but as a Float, so the Bool write must leave its starting value of exactly 0.
    a.SetBool("Speed", true);
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f) << "a write of the wrong type is refused";
}

class RigTest : public testing_support::EngineTest {
protected:
    RigTest() {
        E().AddService(std::make_unique<AnimationWorld>());
        SceneObject& o = E().CreateObject("character");
        // The object stays inactive until bones, Animator and rig are all on it, so it is switched
        // on as a complete character.
        o.SetActive(false);
        CharacterRig::BuildDefaultBones(o);
        animator = &o.AddComponent<Animator>();
        rig = &o.AddComponent<CharacterRig>();
        o.SetActive(true);
    }
    // Both pointers are borrowed: the components belong to the character object.
    Animator* animator;
    CharacterRig* rig;
};

TEST_F(RigTest, TheRigDeclaresWhatItReadsAndFindsEveryBone) {
    for (const char* name :
         {"MovementInput", "IsCarrying", "IsCooking", "InPayment", "IsSitting", "IsEating", "Die"})
        EXPECT_TRUE(animator->HasParameter(name)) << name;
    // The cast relies on the bones being numbered from 0 without gaps up to BoneCount.
    for (int b = 0; b < CharacterRig::BoneCount; ++b)
        EXPECT_TRUE(rig->HasBone(static_cast<CharacterRig::Bone>(b)));
    Frames(5);
    EXPECT_EQ(rig->PoseName(), "Idle");
}

TEST_F(RigTest, WalkingSwingsTheLegsInTurnByTheMovementInput) {
    animator->SetFloat("MovementInput", 0.8f);
    float maxLeft = 0, minLeft = 0, maxSum = 0;
    // The extremes are gathered over 120 frames because one frame shows just one point of the
    // swing. The peak is 0.8 * 35 = 28 degrees either way.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        maxLeft = std::max(maxLeft, rig->Pitch("LegL"));
        minLeft = std::min(minLeft, rig->Pitch("LegL"));
        // Opposite legs cancel, so the sum stays near 0. Keeping the largest value makes a single
        // frame out of step fail the test.
        maxSum = std::max(maxSum, std::fabs(rig->Pitch("LegL") + rig->Pitch("LegR")));
    }
    EXPECT_EQ(rig->PoseName(), "Walk");
    EXPECT_NEAR(maxLeft, 28.0f, 1.5f) << "35 degrees at full input";
    EXPECT_NEAR(minLeft, -28.0f, 1.5f);
    EXPECT_LT(maxSum, 0.01f) << "the legs swing opposite";

    animator->SetFloat("MovementInput", 0.0f);
    Frames(60);
    EXPECT_EQ(rig->PoseName(), "Idle");
    EXPECT_NEAR(rig->Pitch("LegL"), 0.0f, 0.5f);
}

struct PoseCase {
    const char* parameter;
    const char* pose;
    const char* bone;
    float pitch;
};

// Each case gets a character of its own, so a flag set by one row can't leak into the next.
class RigPoseTest : public RigTest, public testing::WithParamInterface<PoseCase> {};

TEST_P(RigPoseTest, EachStateHasItsPose) {
    const auto c = GetParam();
    animator->SetBool(c.parameter, true);
    Frames(60);
    EXPECT_EQ(rig->PoseName(), c.pose);
    EXPECT_NEAR(rig->Pitch(c.bone), c.pitch, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(States, RigPoseTest,
                         testing::Values(PoseCase{"IsSitting", "Sit", "LegL", 90},
                                         PoseCase{"IsCooking", "Cook", "ArmL", 60},
                                         PoseCase{"InPayment", "Pay", "ArmR", 80}));

TEST_F(RigTest, CarryingHoldsBothArmsForwardWhileWalking) {
    animator->SetFloat("MovementInput", 0.8f);
    animator->SetBool("IsCarrying", true);
    Frames(60);
    // Carrying changes the arms but not the pose name, which stays "Walk", so it has to be asked
    // for with IsCarrying.
    EXPECT_EQ(rig->PoseName(), "Walk");
    EXPECT_TRUE(rig->IsCarrying());
    EXPECT_NEAR(rig->Pitch("ArmL"), 75, 0.5f);
    EXPECT_NEAR(rig->Pitch("ArmR"), 75, 0.5f);
    // This looks at one moment of the swing, so the bar is low: with opposite legs, a little over
    // half a degree each is enough.
    EXPECT_GT(std::fabs(rig->Pitch("LegL")) + std::fabs(rig->Pitch("LegR")), 1.0f) << "the legs still walk";
}

TEST_F(RigTest, DieConsumesTheTriggerAndStaysDead) {
    animator->SetTrigger("Die");
    Frames(1);
    EXPECT_FALSE(animator->IsTriggerSet("Die"));
    // Movement is set after the death, to show that walking input no longer changes the pose.
    animator->SetFloat("MovementInput", 0.8f);
    Frames(60);
    EXPECT_EQ(rig->PoseName(), "Dead");
    EXPECT_NEAR(rig->Pitch("Hips"), -90, 1.0f);
}

TEST_F(RigTest, BonesAreTurnedFromTheirRestPose) {
    animator->SetBool("InPayment", true);
    Frames(60);
    SceneObject* arm = E().FindObject("ArmR");
    ASSERT_NE(arm, nullptr);
    // An arm hanging down is turned by the bone's rotation. At the 80 degrees of the paying pose,
    // z comes to about sin 80 = 0.98, above the 0.9 asked for.
    const Vec3 down = arm->GetTransform().Rotation() * Vec3(0, -1, 0);
    EXPECT_GT(down.z, 0.9f) << "the paying arm points forward";
}

}  // namespace
