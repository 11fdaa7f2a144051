// The character base: its collaborators, the freeze switch, identity, health and death.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/CharacterHealthController.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/behaviours/WorldTestKit.h"

using namespace world_test;

namespace {

// Places walkers on a floor and checks how a character answers to being created, frozen, renamed
// and hurt. Each test makes its own walker, acts through the character, its agent or its health
// controller, and reads the result back. Frames are run only where navigation or animation needs
// time.
class CharacterTest : public WorldTest {
protected:
    CharacterTest() { Floor(); }
};

TEST_F(CharacterTest, FindsItsCollaboratorsOnCreation) {
    game::Character& c = Walker({0, 0, 0});
    EXPECT_NE(c.Agent(), nullptr);
    EXPECT_NE(c.GetAnimatorHandler(), nullptr);
    EXPECT_NE(c.HealthController(), nullptr);
    ASSERT_NE(c.GetBehaviourManager(), nullptr);
    EXPECT_EQ(c.GetBehaviourManager()->CharacterAgent(), c.Agent());
    EXPECT_EQ(c.GetBehaviourManager()->CharacterAnimatorHandler(), c.GetAnimatorHandler());
}

TEST_F(CharacterTest, FreezingStopsTheAgentAndClearsItsPathAndThawingDoesNotRestoreIt) {
    game::Character& c = Walker({-5, 0, -5});
    c.Agent()->SetDestination({5, 0, -5});
    RunFor(0.5);
    // Makes sure there is a path to lose; otherwise the check after the freeze would prove
    // nothing.
    ASSERT_TRUE(c.Agent()->HasPath());
    c.SetIsCanMove(false);
    EXPECT_FALSE(c.IsCanMove());
    EXPECT_TRUE(c.Agent()->IsStopped());
    EXPECT_FALSE(c.Agent()->HasPath());
    // The position is sampled a second after the freeze, so any slowing down is over before drift
    // is measured.
    RunFor(1);
    const engine::Vec3 held = c.GetTransform().Position();
    RunFor(0.5);
    EXPECT_LT(glm::distance(held, c.GetTransform().Position()), 0.01f);

    c.SetIsCanMove(true);
    EXPECT_FALSE(c.Agent()->IsStopped());
    // The agent is free but has nowhere to go: the caller must set the destination again after a
    // thaw.
    EXPECT_FALSE(c.Agent()->HasPath());
    c.Agent()->SetDestination({5, 0, -5});
    RunFor(1);
    EXPECT_GT(glm::distance(held, c.GetTransform().Position()), 0.5f) << "it can move again";
}

TEST_F(CharacterTest, InitializeWithAnEmptyIdKeepsTheAuthoredOne) {
    game::Character& c = Walker({0, 0, 0});
    c.Initialize("");
    EXPECT_EQ(c.ID(), "TestWalker");
    c.Initialize("Customer 7");
    EXPECT_EQ(c.ID(), "Customer 7");
}

TEST_F(CharacterTest, DyingStopsEveryBehaviourSwitchesTheManagerOffAndFallsDown) {
    game::Character& c = Walker({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(c.IsAlive());
    EXPECT_EQ(c.CurrentHealth(), 100.0f);
    engine::SceneObject& target = Point({5, 0, 0});
    game::BehaviourManager& manager = *c.GetBehaviourManager();
    manager.StartABehaviour("MoveToTargetPointBehaviour", &target.GetTransform());
    ASSERT_TRUE(manager.IsBehaviourActive("MoveToTargetPointBehaviour"));

    c.HealthController()->DecreaseHealth(40);
    EXPECT_TRUE(c.IsAlive());
    // 100 - 40 leaves 60, and taking 60 more gives exactly 0, which already counts as dead.
    c.HealthController()->DecreaseHealth(60);
    EXPECT_FALSE(c.IsAlive());
    // No frame has run since the last hit, so the behaviours are stopped and the manager object is
    // switched off inside DecreaseHealth.
    EXPECT_TRUE(manager.ActiveBehaviours().empty());
    EXPECT_FALSE(manager.Owner().IsActiveSelf());
    // Gives the animation time to reach the fallen pose, which is not expected at once.
    Frames(30);
    auto* rig = c.Owner().FindInChildren<engine::CharacterRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->PoseName(), "Dead");
}

}  // namespace
