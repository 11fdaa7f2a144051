// Walking to a target point and wandering, on a small floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavObstacle.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/behaviours/WorldTestKit.h"
#include "game/core/MyExtensions.h"
#include "game/core/NavmeshExtensions.h"

using namespace world_test;
using game::MoveToTargetPointBehaviour;
using game::RandomlyWalkAroundBehaviour;

namespace {

// Fixture for these tests. The floor is built in the constructor, so its navigation mesh is in
// place before a test creates its walker. The helpers fetch a walker's behaviours and the animator
// value that the tests compare with its motion.
class MovementTest : public WorldTest {
protected:
    MovementTest() { Floor(); }

    // The lookup goes by the string, and the result is dereferenced at once, so this is only for
    // characters whose manager holds a behaviour under that name. The test kit's walkers do. It
    // returns the walker's own instance, so settings changed through it affect the walk that
    // follows.
    MoveToTargetPointBehaviour& Move(game::Character& c) {
        return *c.GetBehaviourManager()->GetABehaviour<MoveToTargetPointBehaviour>(
            "MoveToTargetPointBehaviour");
    }
    RandomlyWalkAroundBehaviour& Wander(game::Character& c) {
        return *c.GetBehaviourManager()->GetABehaviour<RandomlyWalkAroundBehaviour>(
            "RandomlyWalkAroundBehaviour");
    }
    // Reads the value that drives the walk pose. A test can thus tell a character that has stopped
    // moving from one that has also stopped looking as if it walks.
    static float MovementInput(game::Character& c) {
        return c.GetAnimatorHandler()->GetAnimator()->GetFloat("MovementInput");
    }
};

// Follows one walk through its whole life: the state right after the start, the steady pose,
// arrival, the self-stop and the reset. The path is about 9.5 units long, the root of 9 squared
// plus 3 squared, so after one second the walker is still well under way.
TEST_F(MovementTest, WalksToTheTargetArrivesAndStopsItself) {
    game::Character& c = Walker({-5, 0, -5});
    engine::SceneObject& target = Point({4, 0, -2});
    auto& move = Move(c);
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    EXPECT_TRUE(move.IsStillAwayFromTarget()) << "known at once, before its first update";
    EXPECT_TRUE(c.IsMoving());
    RunFor(1);
    EXPECT_NEAR(MovementInput(c), 0.8f, 0.01f);
    // Minus one means not arrived yet. A second of game time has already passed, so a real arrival
    // time is above zero and the check after the loop can tell the two apart. The loop gives up
    // after 600 frames.
    double arrivedAt = -1;
    for (int i = 0; i < 60 * 10 && arrivedAt < 0; ++i) {
        Frames(1);
        if (!move.IsStillAwayFromTarget()) arrivedAt = E().GetTime().gameTime;
    }
    ASSERT_GT(arrivedAt, 0);
    EXPECT_LE(glm::distance(Flat(c.GetTransform().Position()), Flat(target.GetTransform().Position())),
              move.ArrivalDistance());
    EXPECT_FALSE(c.GetBehaviourManager()->IsBehaviourActive("MoveToTargetPointBehaviour"))
        << "stopped itself";
    EXPECT_FALSE(c.IsMoving());
    // The pose value needs time to fall back after the stop, so it is read a second later and must
    // then be exactly zero, not merely small.
    RunFor(1);
    EXPECT_EQ(MovementInput(c), 0.0f);
    // The walker still stands at the point, yet the answer turns to "away". Without a target the
    // behaviour does not report arrival, so code that waits for arrival does not see one after a
    // reset.
    move.ResetVariables();
    EXPECT_TRUE(move.IsStillAwayFromTarget()) << "no target after the reset";
}

// The arrival test of the behaviour itself: the stopping distance over the division, on the ground
// plane unless told otherwise.
struct ArrivalCase {
    // Offsets of the target from the walker, in world units: this one along x, the next one
    // straight up.
    float across;
    float above;
    // Copied into checkDistanceWithoutHeightValue; when true, the height offset must not count.
    bool groundPlane;
    bool away;
};

class ArrivalTest : public MovementTest, public testing::WithParamInterface<ArrivalCase> {};

// Places the target just inside or just outside the arrival distance and looks at the decision
// after a single frame. The walker is not allowed to move, so the offsets stay as the case gives
// them.
TEST_P(ArrivalTest, ArrivalIsTheStoppingDistanceOverTheDivision) {
    const auto a = GetParam();
    game::Character& c = Walker({0, 0, 0});
    c.Agent()->stoppingDistance = 0.9f;
    auto& move = Move(c);
    move.stoppingDistanceDivision = 3;
    move.checkDistanceWithoutHeightValue = a.groundPlane;
    c.SetIsCanMove(false);  // it must not walk: only the test is looked at
    // The position is read only after these frames, so the offsets are taken from where the walker
    // really stands and not from where it was asked to appear. With margins of 0.01 a small shift
    // would change the outcome.
    Frames(2);
    const engine::Vec3 at = c.GetTransform().Position();
    engine::SceneObject& target = Point(at + engine::Vec3(a.across, a.above, 0));
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    // 0.9 divided by 3. The value must already hold before the first update.
    EXPECT_NEAR(move.ArrivalDistance(), 0.3f, 1e-6f);
    Frames(1);
    EXPECT_EQ(move.IsStillAwayFromTarget(), a.away);
    // The same flag serves both checks, because the behaviour stays active exactly as long as the
    // target is away.
    EXPECT_EQ(c.GetBehaviourManager()->IsBehaviourActive("MoveToTargetPointBehaviour"), a.away);
    if (!a.away) {
        EXPECT_FALSE(c.Agent()->HasPath()) << "no destination was set";
    }
}

// With an arrival distance of 0.3, 0.29 has arrived and 0.31 has not. The last two cases share one
// target, 0.2 across and 2 up: on the ground plane that is 0.2 and counts as arrived, while in
// full it is about 2.01 and counts as away.
INSTANTIATE_TEST_SUITE_P(Distances, ArrivalTest,
                         testing::Values(ArrivalCase{0.29f, 0, true, false},
                                         ArrivalCase{0.31f, 0, true, true}, ArrivalCase{0.2f, 2, true, false},
                                         ArrivalCase{0.2f, 2, false, true}));

// Real walks, with the walker's own default division: the walk ends by the behaviour's arrival
// test for every stopping distance, the engine default of 0 included.
struct WalkCase {
    float stoppingDistance;
    // Zero keeps the division the walker came with; only a positive value replaces it.
    float division;
};

class ArrivalWalkTest : public MovementTest, public testing::WithParamInterface<WalkCase> {};

// Guards against a walk that brakes to a halt just short of its own arrival test and then never
// ends. The agent decides where it stops and the behaviour decides what counts as arrived, so the
// two have to agree for each pair of values.
TEST_P(ArrivalWalkTest, AWalkEndsWithinTheArrivalDistance) {
    const auto w = GetParam();
    game::Character& c = Walker({-5, 0, -5});
    c.Agent()->stoppingDistance = w.stoppingDistance;
    auto& move = Move(c);
    if (w.division > 0) move.stoppingDistanceDivision = w.division;
    engine::SceneObject& target = Point({4, 0, -2});
    Frames(1);
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    // The loop below gives up after 15 seconds of game time, so a walk that hangs fails the
    // assertion after it and does not hang the whole run.
    const double started = E().GetTime().gameTime;
    while (move.IsStillAwayFromTarget() && E().GetTime().gameTime < started + 15) Frames(1);
    ASSERT_FALSE(move.IsStillAwayFromTarget()) << "the walk never ended";
    // At 2.2 a second the straight line takes about 4.3 seconds. The limit of 8 leaves room for
    // speeding up and braking but still catches a walker that creeps over the last stretch.
    EXPECT_LT(E().GetTime().gameTime - started, 8.0) << "9.5 units at 2.2 a second, with braking";
    const float left =
        glm::distance(Flat(c.GetTransform().Position()), Flat(target.GetTransform().Position()));
    // The limit is asked of the behaviour and not worked out again here, so the check also holds
    // for the cases with a stopping distance of 0.
    EXPECT_LE(left, move.ArrivalDistance());
    EXPECT_FALSE(c.GetBehaviourManager()->IsBehaviourActive("MoveToTargetPointBehaviour"));
    // Time for the pose to fade and the agent to come to rest. Afterwards the path must be gone as
    // well, or the agent could go on steering towards it.
    RunFor(1.5);
    EXPECT_EQ(MovementInput(c), 0.0f) << "out of the walk pose";
    EXPECT_LT(glm::length(c.Agent()->Velocity()), 0.01f);
    EXPECT_FALSE(c.Agent()->HasPath());
}

// A second value of 0 means the default division. The explicit ones include 0.5 over 2, which is
// 0.25, and 2.0 over 3, which is about 0.67.
INSTANTIATE_TEST_SUITE_P(StoppingDistances, ArrivalWalkTest,
                         testing::Values(WalkCase{0, 0}, WalkCase{0.15f, 0}, WalkCase{0.5f, 0},
                                         WalkCase{0.9f, 0}, WalkCase{0.9f, 1}, WalkCase{0.5f, 2},
                                         WalkCase{2.0f, 3}, WalkCase{0, 1}));

// A target nobody can stand on stands for the nearest point that can be stood on.
struct UnreachableCase {
    const char* what;
    engine::Vec3 point;
    // Adds an obstacle around the point; the other cases need only the wall and the edge of the
    // floor.
    bool underTable;
};

class UnreachableTargetTest : public MovementTest, public testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableTargetTest, AWalkToAPointOffTheMeshEndsAtTheNearestMeshPoint) {
    const auto u = GetParam();
    // The box spans x from -7 to -5 and z from 3 to 5, so the target at (-6, 0, 4) lies in its
    // middle, one unit from the nearest side. It is created before the walk starts, so the first
    // path already has to deal with it.
    if (u.underTable) {
        engine::SceneObject& table = E().CreateObject("table");
        table.GetTransform().SetPosition({-6, 0.4f, 4});
        table.AddComponent<engine::NavObstacle>().size = {2, 0.8f, 2};
    }
    game::Character& c = Walker({-5, 0, -5});
    auto& move = Move(c);
    engine::SceneObject& target = Point(u.point);
    Frames(1);
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    const double started = E().GetTime().gameTime;
    while (move.IsStillAwayFromTarget() && E().GetTime().gameTime < started + 15) Frames(1);
    ASSERT_FALSE(move.IsStillAwayFromTarget()) << u.what;
    const engine::Vec3 at = c.GetTransform().Position();
    ASSERT_TRUE(nav->SamplePosition(move.Destination(), 0.1f).has_value()) << "on the mesh";
    // Arrival is measured to the behaviour's own destination, the point moved onto the mesh. The
    // point asked for may lie further away than the arrival distance.
    EXPECT_LE(glm::distance(Flat(at), Flat(move.Destination())), move.ArrivalDistance());
    // Keeps the replacement point honest: being on the mesh is not enough, it must also be near.
    // Under the table the nearest side is already 1 unit away, which leaves half a unit for the
    // mesh margin and the arrival distance.
    EXPECT_LT(glm::distance(Flat(at), Flat(u.point)), 1.5f) << "next to the point asked for";
}

// The first point is the centre of the wall, the second lies 0.3 past the floor, which ends at z =
// 15, and the third is the middle of the table.
INSTANTIATE_TEST_SUITE_P(Points, UnreachableTargetTest,
                         testing::Values(UnreachableCase{"inside the wall", {3, 0, 6}, false},
                                         UnreachableCase{"beyond the floor's edge", {0, 0, 15.3f}, false},
                                         UnreachableCase{"under a table", {-6, 0, 4}, true}));

// The target itself can be stood on, so moving it to the nearest mesh point does not help. The
// walk has to notice that its path ends short, and say so while it stays away.
TEST_F(MovementTest, AWalkShutOutForGoodIsReportedAsBlocked) {
    // A pen of four benches around the target: inside is mesh, but nobody gets in.
    auto bench = [&](engine::Vec3 at, engine::Vec3 size) {
        engine::SceneObject& o = E().CreateObject("bench");
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::NavObstacle>().size = size;
    };
    // The benches overlap at the corners: this one reaches from x = -10.2 to -5.8, which covers
    // the full thickness of both side benches. A gap there would let the walker in and spoil the
    // test.
    bench({-8, 0.4f, 6}, {4.4f, 0.8f, 0.4f});
    bench({-8, 0.4f, 10}, {4.4f, 0.8f, 0.4f});
    bench({-10, 0.4f, 8}, {0.4f, 0.8f, 4.4f});
    bench({-6, 0.4f, 8}, {0.4f, 0.8f, 4.4f});
    game::Character& c = Walker({-5, 0, -5});
    auto& move = Move(c);
    int blocked = 0;
    move.OnBlocked.Subscribe([&] { ++blocked; });
    engine::SceneObject& target = Point({-8, 0, 8});
    Frames(1);
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    RunFor(20);
    EXPECT_TRUE(move.IsStillAwayFromTarget());
    EXPECT_TRUE(move.IsBlocked());
    // At least one, not exactly one: the test leaves open whether the event comes again during the
    // 20 seconds.
    EXPECT_GE(blocked, 1);
    EXPECT_FALSE(c.Agent()->PathReachesDestination());
    // The inner faces of the benches are 1.8 from the target, so a walker kept outside is further
    // away than 1.5.
    EXPECT_GT(glm::distance(Flat(c.GetTransform().Position()), engine::Vec3(-8, 0, 8)), 1.5f);

    // Started with no stop or reset in between. The blocked mark must go at once, before any frame
    // has run.
    c.GetBehaviourManager()->StartABehaviour(move, &Point({0, 0, 0}).GetTransform());
    EXPECT_FALSE(move.IsBlocked()) << "a new walk starts afresh";
}

// With the target on the walker's own spot, the direction between them has no length, so there is
// nothing to turn towards. All the turning options are on, and none of them may leave the agent's
// own rotation switched off.
TEST_F(MovementTest, TurningOnThePointItselfHandsRotationBack) {
    game::Character& c = Walker({0, 0, 0});
    Frames(2);
    auto& move = Move(c);
    move.rotateWhenStartToMovement = true;
    move.rotateAfterReachThePosition = true;
    move.useDirectionForFinalRotating = true;
    engine::SceneObject& target = Point(c.GetTransform().Position());
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    EXPECT_TRUE(c.Agent()->updateRotation) << "no direction to face at the start";
    Frames(1);
    ASSERT_FALSE(c.GetBehaviourManager()->IsBehaviourActive("MoveToTargetPointBehaviour"));
    EXPECT_TRUE(c.Agent()->updateRotation) << "nor on arrival";
    // Whoever walks it next (wandering sets the agent's destination itself) sees it face its way.
    c.Agent()->SetIsStopped(false);
    c.Agent()->SetDestination({6, 0, 0});
    RunFor(1.5);
    EXPECT_GT(c.GetTransform().Forward().x, 0.95f);
}

// The target faces 90 degrees, which is along x, while the walker stands on it already. The
// behaviour ends within a frame, but the turn goes on after it and holds the agent's rotation
// until it is done, so an ended behaviour does not yet mean a free rotation.
TEST_F(MovementTest, TurnsOnArrivalToTheTargetsFacingAndHandsRotationBack) {
    game::Character& c = Walker({0, 0, 0});
    Frames(2);
    auto& move = Move(c);
    move.rotateAfterReachThePosition = true;
    engine::SceneObject& target = Point(c.GetTransform().Position(), 90);
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    Frames(1);
    EXPECT_FALSE(c.GetBehaviourManager()->IsBehaviourActive("MoveToTargetPointBehaviour"));
    EXPECT_FALSE(c.Agent()->updateRotation) << "turning";
    RunFor(0.6);
    EXPECT_TRUE(c.Agent()->updateRotation);
    EXPECT_NEAR(c.GetTransform().Forward().x, 1.0f, 1e-3f);
}

// The destination is not updated in each frame but at intervals, so the test measures how long the
// agent keeps the old one. The limit is half a second plus two frames, about 0.53 seconds; the 2
// seconds in the loop only keep it from running on.
TEST_F(MovementTest, AMovingTargetIsFollowedWithinTheRefreshInterval) {
    game::Character& c = Walker({-8, 0, -8});
    engine::SceneObject& target = Point({8, 0, -8});
    c.GetBehaviourManager()->StartABehaviour("MoveToTargetPointBehaviour", &target.GetTransform());
    RunFor(0.3);
    target.GetTransform().SetPosition({8, 0, 8});
    const double moved = E().GetTime().gameTime;
    while (glm::distance(Flat(c.Agent()->Destination()), engine::Vec3(8, 0, 8)) > 0.05f &&
           E().GetTime().gameTime < moved + 2)
        Frames(1);
    EXPECT_LE(E().GetTime().gameTime - moved, 0.5 + 2.0 / 60);
}

// Being frozen must neither count as arrival nor end the behaviour.
TEST_F(MovementTest, AFrozenCharacterStaysAwayAndRetriesUntilItMayMove) {
    game::Character& c = Walker({-5, 0, 0});
    Frames(2);
    c.SetIsCanMove(false);
    engine::SceneObject& target = Point({5, 0, 0});
    auto& move = Move(c);
    c.GetBehaviourManager()->StartABehaviour(move, &target.GetTransform());
    RunFor(2);
    EXPECT_TRUE(move.IsStillAwayFromTarget());
    EXPECT_FALSE(c.Agent()->HasPath());
    EXPECT_NEAR(c.GetTransform().Position().x, -5, 0.05f);
    // Nothing is started again here: the running behaviour has to pick up the permission by
    // itself. The 10 units take about 4.5 seconds at 2.2 a second, so 8 seconds leave room for the
    // wait and the braking.
    c.SetIsCanMove(true);
    RunFor(8);
    EXPECT_FALSE(move.IsStillAwayFromTarget()) << "the next refresh sent it on its way";
}

// Watches 40 seconds of wandering frame by frame and splits them into pauses and walks. A pause of
// at most 2 seconds and a walk of at most 4 make a round of about 6 seconds, so three of each fit
// easily.
TEST_F(MovementTest, WanderingPausesThenWalksToPointsAroundTheCentreAndStaysOnTheMesh) {
    game::Character& c = Walker({0, 0, 0});
    engine::SceneObject& centre = Point({-4, 0, -4});
    auto& wander = Wander(c);
    wander.SetMovementCenterPoint(&centre);
    int destinations = 0;
    wander.OnNewDestinationUpdated.Subscribe([&] { ++destinations; });
    Frames(1);
    c.GetBehaviourManager()->StartABehaviour("RandomlyWalkAroundBehaviour");
    EXPECT_TRUE(wander.isInIdle) << "a fresh start begins with a pause";
    EXPECT_GE(wander.idleTimeLeft, 1.0f);
    EXPECT_LE(wander.idleTimeLeft, 2.0f);

    bool wasIdle = true;
    double phaseStart = E().GetTime().gameTime;
    std::vector<double> idles, walks;
    for (int i = 0; i < 60 * 40; ++i) {
        Frames(1);
        // A change of the flag closes the phase before it. The time is therefore filed under the
        // old value of wasIdle, and only then are the start time and the flag moved on; the other
        // order would swap the two lists.
        if (wander.isInIdle != wasIdle) {
            (wasIdle ? idles : walks).push_back(E().GetTime().gameTime - phaseStart);
            phaseStart = E().GetTime().gameTime;
            wasIdle = wander.isInIdle;
            if (!wasIdle) {
                const float fromCentre =
                    glm::distance(Flat(wander.walkTargetPos), Flat(centre.GetTransform().Position()));
                EXPECT_LE(fromCentre, 7.0f + 1.0f) << "within the radius, sampled within 1";
            }
        }
        ASSERT_TRUE(c.Agent()->IsOnNavMesh());
        if (!wasIdle) {
            EXPECT_NEAR(c.GetTransform().Position().y, 0.0f, 0.05f);
        }
    }
    ASSERT_GE(idles.size(), 3u);
    ASSERT_GE(walks.size(), 3u);
    for (double t : idles) {
        // One thirtieth of a second is two frames: phases are seen only at frame ends, so a
        // measured time can be slightly off.
        EXPECT_GE(t, 1.0 - 1.0 / 30);
        EXPECT_LE(t, 2.0 + 1.0 / 30);
    }
    // Only an upper limit, because a walk may also end early, as the blocked walk in the next test
    // does.
    for (double t : walks) EXPECT_LE(t, 4.0 + 1.0 / 30);
    // Each walk announces its destination once, at its start. A walk still going at the end has
    // been announced but is not in the list yet, hence the extra one.
    EXPECT_EQ(destinations, static_cast<int>(walks.size() + (wander.isInIdle ? 0 : 1)));
    EXPECT_TRUE(c.GetBehaviourManager()->IsBehaviourActive("RandomlyWalkAroundBehaviour"))
        << "it never ends itself";
}

TEST_F(MovementTest, ABlockedWalkGoesIdleAQuarterSecondAfterItStarted) {
    game::Character& c = Walker({0, 0, 0});
    c.Agent()->speed = 0.4f;  // never faster than 0.5
    auto& wander = Wander(c);
    wander.idleTimeRange = {0, 0};
    // Both walk limits are 3 seconds, so the walk timer cannot be what ends it after a quarter of
    // a second. The zero pause makes the walk begin without a wait.
    wander.walkTimeRange = {3, 3};
    Frames(1);
    c.GetBehaviourManager()->StartABehaviour("RandomlyWalkAroundBehaviour");
    while (wander.isInIdle) Frames(1);
    const double started = E().GetTime().gameTime;
    while (!wander.isInIdle && E().GetTime().gameTime < started + 3) Frames(1);
    EXPECT_NEAR(E().GetTime().gameTime - started, 0.25, 3.0 / 60);
}

// With no pause the behaviour wants to walk right away and finds the agent disabled. It must then
// end itself and not stay active without being able to move.
TEST_F(MovementTest, WanderingWithoutAWorkingAgentStopsItself) {
    game::Character& c = Walker({0, 0, 0});
    auto& wander = Wander(c);
    wander.idleTimeRange = {0, 0};
    Frames(1);
    c.Agent()->SetEnabled(false);
    c.GetBehaviourManager()->StartABehaviour("RandomlyWalkAroundBehaviour");
    Frames(2);
    EXPECT_FALSE(c.GetBehaviourManager()->IsBehaviourActive("RandomlyWalkAroundBehaviour"));
}

// Both ends are scaled, and the change stays in the behaviour: the walker's range of 2 to 4
// seconds becomes 3 to 6.
TEST_F(MovementTest, WalkTimesCanBeScaled) {
    game::Character& c = Walker({0, 0, 0});
    auto& wander = Wander(c);
    wander.MultiplierWalkTimeRange(1.5f);
    EXPECT_EQ(wander.walkTimeRange, engine::Vec2(3, 6));
}

TEST_F(MovementTest, RandomPointFarFromTheMeshGivesUpAfterThirtySamples) {
    engine::Random::Source().Seed(42);
    // Starts at one so that the zero checked below must have been written by the failing call.
    engine::Vec3 result(1);
    EXPECT_FALSE(game::NavmeshExtensions::RandomPoint({500, 0, 500}, 5, result));
    EXPECT_EQ(result, engine::Vec3(0));
    // The next random value shows how far the sequence has moved. Seeding again and drawing thirty
    // points must lead to the same value; one sample more or fewer would shift it.
    const float after = engine::Random::Value();
    engine::Random::Source().Seed(42);
    for (int i = 0; i < 30; ++i) engine::Random::InsideUnitSphere();
    EXPECT_EQ(engine::Random::Value(), after) << "exactly thirty draws";

    ASSERT_TRUE(game::NavmeshExtensions::RandomPoint({0, 0, 0}, 5, result));
    // 5 for the radius and 1 for the step onto the mesh.
    EXPECT_LE(glm::length(Flat(result)), 6.0f);
}

TEST_F(MovementTest, SamplePositionSnapsOntoTheMeshOrWarnsAndKeepsThePoint) {
    const engine::Vec3 near = game::MyExtensions::SamplePosition({1, 1.5f, 1});
    EXPECT_NEAR(near.y, 0.0f, 0.1f);
    engine::LogCapture log;
    // The floor ends at x = 15, so there is no mesh near this point. It comes back unchanged, and
    // the log is the only sign of the failure, so a caller cannot tell from the result alone.
    const engine::Vec3 far = game::MyExtensions::SamplePosition({100, 0, 0});
    EXPECT_EQ(far, engine::Vec3(100, 0, 0));
    EXPECT_TRUE(log.Contains("UnReachable Position Created On NavMesh"));
}

}  // namespace
