// Navigation on Recast/Detour: the mesh from static geometry, sampling, paths, carving obstacles,
// agents and their right of way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/CrowdQuality.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each test drives a NavigationWorld the way a game would: it puts colliders, agents and obstacles
// into a scene, steps frames, then reads back transforms, paths and logs. The fixture registers
// the world as an engine service, and Room() builds the shared level, whose mesh is ready as soon
// as the level is activated. Requests such as a new destination or a moved obstacle are checked
// after at least one frame, since that is when they take effect. Parameterised suites repeat the
// crowd tests over pairs of priorities, and a derived fixture records stall events from agents and
// from the world.
float PathLength(const std::vector<Vec3>& corners) {
    float total = 0;
    // Starting at 1 compares each corner with the one before it, so an empty path or a single
    // corner gives 0 without underflowing the unsigned size.
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

class NavigationTest : public testing_support::EngineTest {
protected:
    NavigationTest() {
        // The engine takes ownership of the world; _nav only borrows it, so it must not be deleted
        // here.
        _nav = &E().AddService(std::make_unique<NavigationWorld>());
        _nav->settings.workerThreads = 2;
    }

    // A 20 x 20 room split at z = 0 by a wall with a 2-unit gap at x in [-1, 1]; a counter block
    // stands at x = 6; the part with z > 5 is area 1.
    SceneObject& Room() {
        SceneObject& level = E().CreateObject("level");
        // The level stays inactive while it is assembled, so that activating it at the end builds
        // one mesh from the complete geometry instead of from a half-finished room.
        level.SetActive(false);
        auto box = [&](const char* name, Vec3 c, Vec3 size, NavigationRole role, int area = 0) {
            SceneObject& o = E().CreateObject(name, &level);
            o.GetTransform().SetPosition(c);
            auto& b = o.AddComponent<BoxCollider>();
            b.size = size;
            b.navigation = role;
            b.navigationArea = area;
        };
        // A box is given by its centre and full size: y -0.1 with height 0.2 puts the top at y =
        // 0, and z -2.5 with depth 15 runs from -10 to 5, where the back floor takes over. Tests
        // rely on the walking surface being at height 0.
        box("floor", {0, -0.1f, -2.5f}, {20, 0.2f, 15}, NavigationRole::Walkable);
        box("back floor", {0, -0.1f, 7.5f}, {20, 0.2f, 5}, NavigationRole::Walkable, 1);
        // Centre -5.5 and width 9 span x from -10 to -1; the right wall mirrors it from 1 to 10,
        // which leaves the gap between them.
        box("wall left", {-5.5f, 1.5f, 0}, {9, 3, 0.2f}, NavigationRole::Blocking);
        box("wall right", {5.5f, 1.5f, 0}, {9, 3, 0.2f}, NavigationRole::Blocking);
        box("counter", {6, 0.5f, -5}, {2, 1, 2}, NavigationRole::Blocking);
        level.AddComponent<NavMeshSurface>();
        level.SetActive(true);
        return level;
    }

    // The position is set before the component is added, so the agent starts out where it is
    // wanted. The speed of 3 units a second is what the running times in the tests are reckoned
    // from: a change here changes how far walkers get before they are checked.
    NavAgent& Agent(const char* name, const Vec3& at, int priority = 50) {
        SceneObject& o = E().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& agent = o.AddComponent<NavAgent>();
        agent.avoidancePriority = priority;
        agent.speed = 3;
        return agent;
    }

    NavigationWorld* _nav;
};

TEST_F(NavigationTest, TheLevelBuildsAMeshWithinItsBounds) {
    Room();
    ASSERT_TRUE(_nav->HasMesh());
    EXPECT_GT(_nav->LastBuild().polygons, 0);
    NavMeshHit hit;
    ASSERT_TRUE(_nav->SamplePosition({3, 0.5f, -3}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.1f) << "on the floor top";
    EXPECT_NEAR(hit.position.x, 3.0f, 0.05f);
    // The point is 5 above the floor and the search reaches only 1, so the floor directly beneath
    // must not be returned.
    EXPECT_FALSE(_nav->SamplePosition({3, 5, -3}, hit, 1.0f)) << "too far above";
    EXPECT_FALSE(_nav->SamplePosition({30, 0, 0}, hit, 1.0f)) << "outside the room";
}

// A walkable block 100,000 units wide would need millions of tiles: the build is refused with a line
// saying why, nothing is left half made, and a sane level still builds afterwards.
TEST_F(NavigationTest, GeometryFarTooLargeIsRefusedCleanly) {
    LogCapture log;
    SceneObject& huge = E().CreateObject("huge");
    huge.SetActive(false);
    auto& floor = E().CreateObject("huge floor", &huge).AddComponent<BoxCollider>();
    floor.size = {100000, 0.2f, 100000};
    floor.navigation = NavigationRole::Walkable;
    huge.AddComponent<NavMeshSurface>();
    huge.SetActive(true);
    EXPECT_FALSE(_nav->HasMesh());
    EXPECT_TRUE(log.Contains("Navigation mesh not built: the geometry spans"));
    // The oversized floor is gone before Room() asks for the second build, so this checks recovery
    // after a refusal and not a build that still includes it.
    E().DestroyNow(&huge);
    Room();
    EXPECT_TRUE(_nav->HasMesh());
}

TEST_F(NavigationTest, BlockingBoxesAreNeitherWalkedOnNorInsideAndAreKeptClearOf) {
    Room();
    NavMeshHit hit;
    // The counter top is at y = 1 and the search reaches 0.3, so the floor a full unit below
    // cannot answer in its place.
    EXPECT_FALSE(_nav->SamplePosition({6, 1.0f, -5}, hit, 0.3f)) << "the counter top is not walkable";
    // The counter reaches 1 unit from its centre on each side, so a reach of 0.5 stays inside the
    // block; the reach of 3 below gets out to the open floor.
    EXPECT_FALSE(_nav->SamplePosition({6, 0.0f, -5}, hit, 0.5f)) << "nor its inside";
    ASSERT_TRUE(_nav->SamplePosition({6, 0.0f, -5}, hit, 3.0f));
    // The larger of the two axis offsets tells how far a point lies outside a square block: half
    // the counter's width is 1, and the extra 0.3 is the clearance demanded.
    EXPECT_GE(std::max(std::fabs(hit.position.x - 6), std::fabs(hit.position.z + 5)), 1.0f + 0.3f)
        << "the nearest point keeps an agent's radius from the counter";
}

TEST_F(NavigationTest, PathsGoThroughTheGapAndAreasCanBeExcluded) {
    Room();
    std::vector<Vec3> corners;
    ASSERT_TRUE(_nav->CalculatePath({-6, 0, -3}, {-6, 0, 3}, corners));
    // Start, end and at least one bend between them; two corners would be a straight line through
    // the wall.
    ASSERT_GE(corners.size(), 3u);
    // Straight through the wall would be 6. Hugging the wall's end at x = -1 would still be only
    // about 11.8, so more than 12 also shows that the path keeps clear of the wall.
    EXPECT_GT(PathLength(corners), 12.0f) << "around through the gap";
    bool throughGap = false;
    for (const Vec3& c : corners) throughGap |= std::fabs(c.x) < 1.0f && std::fabs(c.z) < 0.5f;
    EXPECT_TRUE(throughGap);

    EXPECT_TRUE(_nav->CalculatePath({0, 0, -3}, {0, 0, 8}, corners));
    // The last argument holds one bit per area, and 1u << 0 admits area 0 alone. The goal at z = 8
    // lies on area 1, so the call must fail and not report success for a path that ends short of
    // it.
    EXPECT_FALSE(_nav->CalculatePath({0, 0, -3}, {0, 0, 8}, corners, 1u << 0)) << "area 1 excluded";
    NavMeshHit hit;
    EXPECT_TRUE(_nav->SamplePosition({0, 0, 8}, hit, 0.5f));
    EXPECT_EQ(hit.area, 1);
}

TEST_F(NavigationTest, ACarvedObstacleChangesThePathAndRemovingItRestoresIt) {
    Room();
    std::vector<Vec3> corners;
    ASSERT_TRUE(_nav->CalculatePath({0, 0, -3}, {0, 0, 3}, corners));
    const float open = PathLength(corners);
    EXPECT_NEAR(open, 6.0f, 0.2f);

    SceneObject& table = E().CreateObject("table");
    table.GetTransform().SetPosition({0, 0.4f, 0});
    // At 2.2 wide the table overlaps both wall ends by 0.1, so no sliver of the 2-unit gap stays
    // open.
    table.AddComponent<NavObstacle>().size = {2.2f, 0.8f, 1};
    Frames(1);
    EXPECT_FALSE(_nav->CalculatePath({0, 0, -3}, {0, 0, 3}, corners)) << "the gap is closed";

    // One frame has to do two things: give back the mesh at the old place and cut it at the new
    // one. The two paths below check one each.
    table.GetTransform().SetPosition({0, 0.4f, -5});
    Frames(1);
    ASSERT_TRUE(_nav->CalculatePath({0, 0, -3}, {0, 0, 3}, corners)) << "moved away, it carves elsewhere";
    EXPECT_NEAR(PathLength(corners), open, 0.2f);
    ASSERT_TRUE(_nav->CalculatePath({0, 0, -7}, {0, 0, -3}, corners));
    // The direct way is 4. Rounding a block 2.2 wide and 1 deep, even touching its corners, takes
    // about 1.86 + 1 + 1.86 = 4.7, so 4.5 separates a detour from a straight line.
    EXPECT_GT(PathLength(corners), 4.5f) << "a detour around its new place";
}

TEST_F(NavigationTest, CarvingKeepsToTheFrameBudgetAndFinishesOnLaterFrames) {
    Room();
    Frames(1);
    ASSERT_TRUE(_nav->HasMesh());
    // One tile a frame: a change over many tiles spreads out.
    _nav->maxTileRebuildsPerFrame = 1;
    // The counter already includes earlier updates, so only the difference from this point says
    // anything about the bench.
    const long long before = _nav->TileUpdates().updates;
    SceneObject& bench = E().CreateObject("long bench");
    bench.SetActive(false);  // carves once, at its full size
    bench.GetTransform().SetPosition({0, 0.4f, -6});
    bench.AddComponent<NavObstacle>().size = {18, 0.8f, 1};
    bench.SetActive(true);
    EXPECT_TRUE(_nav->TilesPending()) << "more tiles wait than one frame may rebuild";
    int frames = 0;
    // The cap of 100 makes a queue that never empties fail the check below instead of hanging the
    // test.
    while (_nav->TilesPending() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(_nav->TilesPending());
    EXPECT_GE(frames, 2) << "spread over frames";
    EXPECT_GE(_nav->TileUpdates().updates - before, 3);
    NavMeshHit hit;
    // The bench covers x from -9 to 9, so samples near both ends and in the middle show that the
    // tiles rebuilt on different frames were all carved.
    for (float x : {-8.0f, 0.0f, 8.0f}) EXPECT_FALSE(_nav->SamplePosition({x, 0, -6}, hit, 0.1f)) << x;

    // With the default budget a piece carves at once, within the frame it is put down.
    _nav->maxTileRebuildsPerFrame = 8;
    SceneObject& table = E().CreateObject("table");
    table.SetActive(false);
    table.GetTransform().SetPosition({0, 0.4f, -2});
    table.AddComponent<NavObstacle>().size = {1, 0.8f, 1};
    // No frame is run between this activation and the checks, so the carving has to be done by the
    // time the call returns.
    table.SetActive(true);
    EXPECT_FALSE(_nav->TilesPending());
    EXPECT_FALSE(_nav->SamplePosition({0, 0, -2}, hit, 0.1f));
}

TEST_F(NavigationTest, TurnedObstaclesCarveTheirOwnFootprint) {
    Room();
    SceneObject& bench = E().CreateObject("bench");
    bench.GetTransform().SetPosition({-5, 0.4f, -5});
    // Unturned, the bench covers x from -8 to -2 and only 0.25 either side of z = -5. A quarter
    // turn swaps those extents, so the two sample points trade results.
    bench.AddComponent<NavObstacle>().size = {6, 0.8f, 0.5f};
    Frames(1);
    NavMeshHit hit;
    EXPECT_FALSE(_nav->SamplePosition({-7.5f, 0, -5}, hit, 0.1f)) << "along its length";
    EXPECT_TRUE(_nav->SamplePosition({-5, 0, -7.5f}, hit, 0.1f));
    // Only the rotation changes while the position stays, so this fails if obstacles are recarved
    // on movement alone.
    bench.GetTransform().SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_TRUE(_nav->SamplePosition({-7.5f, 0, -5}, hit, 0.1f));
    EXPECT_FALSE(_nav->SamplePosition({-5, 0, -7.5f}, hit, 0.1f)) << "turned a quarter";
}

TEST_F(NavigationTest, AnAgentWalksToItsDestinationAndStopsThere) {
    Room();
    NavAgent& agent = Agent("walker", {-6, 0, -3});
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({-6, 0, 3}));
    // A request is accepted at once but its path is found during a frame, so HasPath() and
    // RemainingDistance() are read only after one has run.
    EXPECT_TRUE(agent.PathPending());
    Frames(1);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.RemainingDistance(), 12.0f);
    // Eight seconds at speed 3 allow about 24 units for a route of a little over 12, which leaves
    // time to speed up, turn and brake.
    RunFor(8);
    const Vec3 p = agent.GetTransform().Position();
    EXPECT_LT(glm::distance(Vec3(p.x, 0, p.z), Vec3(-6, 0, 3)), 0.1f);
    EXPECT_LT(glm::length(agent.Velocity()), 0.05f);
    // The last leg runs from near the bend in the gap to the goal. The start point is approximate,
    // and a dot product above 0.95 accepts headings within about 18 degrees of it.
    const Vec3 lastLeg = glm::normalize(Vec3(-6, 0, 3) - Vec3(-0.35f, 0, 0.35f));
    EXPECT_GT(glm::dot(agent.GetTransform().Forward(), lastLeg), 0.95f) << "it faces its last motion";
}

TEST_F(NavigationTest, StoppingKeepsThePathAndResettingDropsIt) {
    Room();
    NavAgent& agent = Agent("walker", {-6, 0, -6});
    agent.SetDestination({6, 0, -8});
    RunFor(0.5);
    agent.SetIsStopped(true);
    // The agent gets a second to brake before its place is noted, so the drift measured next is
    // not leftover speed.
    RunFor(1);
    const Vec3 held = agent.GetTransform().Position();
    RunFor(0.5);
    EXPECT_LT(glm::distance(held, agent.GetTransform().Position()), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    agent.SetIsStopped(false);
    RunFor(0.5);
    EXPECT_GT(glm::distance(held, agent.GetTransform().Position()), 0.5f);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

TEST_F(NavigationTest, MovingTheTransformPutsTheAgentThereAndRotationCanBeLeftAlone) {
    Room();
    NavAgent& agent = Agent("walker", {-6, 0, -6});
    agent.updateRotation = false;
    const Quat facing = math::Euler(0, 33, 0);
    agent.GetTransform().SetRotation(facing);
    // This is a jump of 10 units along x, far more than one frame of walking. The agent must adopt
    // the new place and not pull the transform back to its old one.
    agent.GetTransform().SetPosition({4, 0, -8});
    Frames(1);
    EXPECT_NEAR(agent.GetTransform().Position().x, 4, 0.01f);
    agent.SetDestination({-4, 0, -8});
    RunFor(1);
    EXPECT_LT(agent.GetTransform().Position().x, 3);
    // Two unit quaternions with a dot product of 1 are the same rotation, so the walk towards
    // negative x has not turned the object.
    EXPECT_NEAR(glm::dot(agent.GetTransform().Rotation(), facing), 1.0f, 1e-4f);
}

// Lower priority numbers keep right of way: the other agent dodges and makes room alone; equal
// numbers share the dodging.
struct RightOfWayCase {
    int keeper;
    int walker;
};

class RightOfWayTest : public NavigationTest, public testing::WithParamInterface<RightOfWayCase> {};

TEST_P(RightOfWayTest, HeadOnWalkersDodgeByPriority) {
    const auto c = GetParam();
    Room();
    NavAgent& keeper = Agent("keeper", {-8, 0, -8}, c.keeper);
    // The offset of 0.05 keeps the two from meeting exactly head on. It also counts towards
    // walkerSway from the first frame, which is why a walker with right of way is allowed 0.06 and
    // the keeper only 0.01.
    NavAgent& walker = Agent("walker", {8, 0, -8.05f}, c.walker);
    Frames(1);
    keeper.SetDestination({8, 0, -8});
    walker.SetDestination({-8, 0, -8});
    float keeperSway = 0, walkerSway = 0;
    // Eight seconds at sixty frames a second: each has 16 units to cover and could walk about 24,
    // so there is time to dodge and still arrive.
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        keeperSway = std::max(keeperSway, std::fabs(keeper.GetTransform().Position().z + 8));
        walkerSway = std::max(walkerSway, std::fabs(walker.GetTransform().Position().z + 8));
    }
    EXPECT_GT(keeper.GetTransform().Position().x, 7.5f);
    EXPECT_LT(walker.GetTransform().Position().x, -7.5f);
    // With keeper 50 and walker 51 only the walker must sway; with 60 and 50 only the keeper; with
    // 50 and 50 both conditions hold, so both must.
    if (c.walker >= c.keeper)
        EXPECT_GT(walkerSway, 0.1f);
    else
        EXPECT_LT(walkerSway, 0.06f) << "it started 0.05 off the line";
    if (c.keeper >= c.walker)
        EXPECT_GT(keeperSway, 0.1f);
    else
        EXPECT_LT(keeperSway, 0.01f);
}

TEST_P(RightOfWayTest, AStandingAgentWithRoomAroundIsWalkedAround) {
    const auto c = GetParam();
    Room();
    NavAgent& keeper = Agent("keeper", {-3, 0, -5}, c.keeper);
    NavAgent& walker = Agent("walker", {-7, 0, -5}, c.walker);
    Frames(1);
    walker.SetDestination({1, 0, -5});  // straight through the keeper's place
    float closest = 100;
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        closest = std::min(closest,
                           glm::distance(keeper.GetTransform().Position(), walker.GetTransform().Position()));
    }
    // The keeper has no destination and must stay put even in the 60 against 50 case, where the
    // walker has right of way: with free floor around, nobody is pushed.
    EXPECT_LT(glm::distance(keeper.GetTransform().Position(), Vec3(-3, 0, -5)), 0.01f);
    EXPECT_GT(closest, 0.6f) << "the walker went around, whatever the numbers";
    EXPECT_GT(walker.GetTransform().Position().x, 0.5f);
}

// The pairs cover the smallest possible difference, a wide one, a tie and the reversed order, so
// that neither the size of the difference nor the creation order decides.
INSTANTIATE_TEST_SUITE_P(Priorities, RightOfWayTest,
                         testing::Values(RightOfWayCase{50, 51}, RightOfWayCase{10, 99},
                                         RightOfWayCase{50, 50}, RightOfWayCase{60, 50}));

// A walker whose way is filled by someone standing: with a lower number it nudges them aside and
// passes; otherwise it is held (and the standing one stays where it is).
struct NudgeCase {
    int stander;
    int walker;
    bool passes;
};

class NudgeTest : public NavigationTest, public testing::WithParamInterface<NudgeCase> {};

TEST_P(NudgeTest, AStandingAgentInTheDoorwayIsNudgedOnlyByRightOfWay) {
    const auto c = GetParam();
    Room();
    NavAgent& stander = Agent("stander", {0, 0, 0}, c.stander);
    NavAgent& walker = Agent("walker", {0, 0, -4}, c.walker);
    Frames(1);
    walker.SetDestination({0, 0, 4});
    float closest = 100;
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        closest = std::min(
            closest, glm::distance(stander.GetTransform().Position(), walker.GetTransform().Position()));
    }
    const float moved = glm::distance(stander.GetTransform().Position(), Vec3(0, 0, 0));
    // A pass needs a strictly lower number: 50 against 60 passes, while 50 against 50 is held just
    // as 50 against 40 is.
    if (c.passes) {
        EXPECT_NEAR(walker.GetTransform().Position().z, 4, 0.1f);
        EXPECT_GT(moved, 0.1f) << "nudged aside";
        // A pushed pair may come closer together than a held one, hence 0.5 here and 0.69 in the
        // other branch.
        EXPECT_GT(closest, 0.5f) << "a nudge, not a walk through";
    } else {
        EXPECT_LT(walker.GetTransform().Position().z, 0.0f) << "held in front of the doorway";
        EXPECT_LT(moved, 0.01f);
        EXPECT_GT(closest, 0.69f);
    }
}

INSTANTIATE_TEST_SUITE_P(Priorities, NudgeTest,
                         testing::Values(NudgeCase{60, 50, true}, NudgeCase{99, 0, true},
                                         NudgeCase{50, 50, false}, NudgeCase{40, 50, false}));

TEST_F(NavigationTest, AHeapOfAgentsDropsApartWhateverItsSize) {
    Room();
    // Sixty dropped into one square metre: each has far more than a handful of others within reach,
    // and every touching pair is found and moved apart.
    std::vector<NavAgent*> heap;
    for (int i = 0; i < 60; ++i) {
        // The remainder picks the column and the integer division the row: agent 59 lands in
        // column 3 of row 7, at x = -3.64 and z = -4.16. The whole heap spans 0.84 each way.
        const float x = -4 + static_cast<float>(i % 8) * 0.12f, z = -5 + static_cast<float>(i / 8) * 0.12f;
        heap.push_back(&Agent(("heaped " + std::to_string(i)).c_str(), {x, 0, z}));
    }
    RunFor(4);
    CrowdQuality quality;
    std::vector<CrowdQuality::Member> members;
    for (const NavAgent* a : heap) members.push_back({a->GetTransform().Position(), a->radius});
    // Only one frame is fed in, after four seconds of settling, so the figures describe the end
    // state and not the crush at the start.
    quality.AddFrame(members, 1.0f / 60);
    EXPECT_GT(quality.MinimumDistanceShare(), 0.95f) << "closest pair, over the sum of their radii";
    EXPECT_EQ(quality.OverlappingPairsPerFrame(), 0.0);
}

TEST_F(NavigationTest, AgentsBeyondTheCrowdsPlacesJoinWhenAPlaceFrees) {
    // The limit is set before the mesh exists, so the first two agents fill the crowd and the
    // third has to wait.
    _nav->settings.maxAgents = 2;
    Room();
    NavAgent& a = Agent("a", {-6, 0, -6});
    Agent("b", {-4, 0, -6});
    LogCapture log;
    NavAgent& late = Agent("late", {-2, 0, -6});
    EXPECT_TRUE(log.Contains("Navigation crowd is full"));
    Frames(3);
    EXPECT_FALSE(late.IsOnNavMesh());
    EXPECT_EQ(_nav->AgentsOnCrowd(), 2u);
    // A waiting agent still counts as registered; it is only missing from the crowd.
    EXPECT_EQ(_nav->AgentCount(), 3u);
    // This is asked while the agent has no place. It must be remembered, because it is not asked
    // again after the agent joins.
    late.SetDestination({-2, 0, -8});

    // Deactivating the owner gives up the place, and the waiting agent is taken in during the next
    // frame.
    a.Owner().SetActive(false);
    Frames(1);
    EXPECT_TRUE(late.IsOnNavMesh()) << "took the freed place";
    RunFor(2);
    EXPECT_NEAR(late.GetTransform().Position().z, -8, 0.1f) << "and the walk asked for meanwhile";

    NavAgent& later = Agent("later", {0, 0, -6});
    Frames(1);
    EXPECT_FALSE(later.IsOnNavMesh());
    // Raising the limit on a running world is enough: the next frame admits the waiting agent
    // without a new mesh or a new request.
    _nav->settings.maxAgents = 3;
    Frames(1);
    EXPECT_TRUE(later.IsOnNavMesh()) << "more places";
}

TEST_F(NavigationTest, AgentsAddedBeforeTheMeshJoinItOnceBuilt) {
    NavAgent& early = Agent("early", {-6, 0, -3});
    EXPECT_FALSE(early.IsOnNavMesh());
    // False means that no path can be sought yet, not that the request is lost: the walk below
    // relies on it being kept.
    EXPECT_FALSE(early.SetDestination({-6, 0, -8}));
    Room();
    // No frame has run since Room(), so building the mesh must itself bring waiting agents in.
    EXPECT_TRUE(early.IsOnNavMesh());
    RunFor(3);
    EXPECT_NEAR(early.GetTransform().Position().z, -8, 0.1f) << "the destination asked for early is kept";
}

TEST_F(NavigationTest, WithoutASurfaceASceneBuildsFromItsStaticColliders) {
    E().Scenes().Register("Yard", [](Scene& scene) {
        SceneObject& floor = scene.CreateObject("floor");
        // No navigation role is set and no surface is added, so the mesh has to come from the
        // collider's defaults when the scene loads.
        floor.AddComponent<BoxCollider>().size = {10, 0.2f, 10};
        floor.GetTransform().SetPosition({0, -0.1f, 0});
    });
    E().LoadSceneNow("Yard");
    EXPECT_TRUE(_nav->HasMesh());
    EXPECT_TRUE(_nav->SamplePosition({1, 0, 1}, 0.5f).has_value());
}

}  // namespace

// The progress watchdog: a walker that cannot get on is reported; nobody who stands on purpose is.
class ProgressWatchdogTest : public NavigationTest {
protected:
    struct Heard {
        std::vector<NavProgressStall> stalls;
        std::vector<std::string> world;
    };
    void Listen(NavAgent& agent, Heard& heard) {
        // The handler keeps a reference to heard, so heard must outlive the frames that are run
        // after subscribing.
        agent.OnNoProgress.Subscribe([&heard](const NavProgressStall& s) { heard.stalls.push_back(s); });
    }
};

TEST_F(ProgressWatchdogTest, AWalkerHeldInATightCornerIsReportedOncePerWindow) {
    Room();
    // Two people stand in the doorway and fill it; the walker's way to the back is shut.
    NavAgent& left = Agent("left stander", {-0.36f, 0, 0}, 0);
    // Both standers hold priority 0 against the walker's 50, so it has no right to nudge them and
    // stays held.
    NavAgent& right = Agent("right stander", {0.36f, 0, 0}, 0);
    NavAgent& walker = Agent("walker", {0, 0, -4});
    Heard heard, standers;
    Listen(walker, heard);
    Listen(left, standers);
    Listen(right, standers);
    _nav->OnAgentNoProgress.Subscribe(
        [&heard](NavAgent& a, const NavProgressStall&) { heard.world.push_back(a.Name()); });
    Frames(1);
    ASSERT_TRUE(walker.SetDestination({0, 0, 4}));
    // The doorway is 4 units away, a little over a second's walk. The first report must then come
    // between 7.5 and 11.5 seconds, and the 8 seconds after that must bring exactly one more.
    RunFor(7.5);
    EXPECT_TRUE(heard.stalls.empty()) << "it got some way before it was held";
    RunFor(4);
    ASSERT_EQ(heard.stalls.size(), 1u);
    EXPECT_EQ(heard.stalls[0].name, "walker");
    EXPECT_LT(heard.stalls[0].position.z, -0.3f) << "held in front of the doorway";
    EXPECT_NEAR(heard.stalls[0].target.z, 4, 0.05f);
    EXPECT_EQ(heard.world, std::vector<std::string>{"walker"});
    RunFor(8);
    EXPECT_EQ(heard.stalls.size(), 2u) << "still held a window later";
    EXPECT_TRUE(standers.stalls.empty());

    left.Owner().SetActive(false);  // the doorway opens
    right.Owner().SetActive(false);
    const std::size_t before = heard.stalls.size();
    RunFor(10);
    // Once the way is open the walker moves again, and its earlier stalls must not lead to another
    // report.
    EXPECT_EQ(heard.stalls.size(), before);
    EXPECT_NEAR(walker.GetTransform().Position().z, 4, 0.1f);
}

TEST_F(ProgressWatchdogTest, AWalkerShutOutByAnObstacleIsReported) {
    Room();
    SceneObject& table = E().CreateObject("table");
    table.GetTransform().SetPosition({0, 0.4f, 0});
    table.AddComponent<NavObstacle>().size = {2.2f, 0.8f, 1};
    NavAgent& walker = Agent("walker", {0, 0, -4});
    Heard heard;
    Listen(walker, heard);
    Frames(1);
    walker.SetDestination({0, 0, 4});
    RunFor(12);
    ASSERT_EQ(heard.stalls.size(), 1u) << "it halts at the table, far from the destination";
    // The report names the destination that was asked for, not the point in front of the table
    // where the walker had to halt.
    EXPECT_NEAR(heard.stalls[0].target.z, 4, 0.05f);
}

TEST_F(ProgressWatchdogTest, NeverForAgentsWithoutAPathOrStandingOnPurpose) {
    Room();
    NavAgent& idle = Agent("idle", {-6, 0, -6});
    NavAgent& held = Agent("held", {-6, 0, -3});
    NavAgent& arrived = Agent("arrived", {6, 0, -8});
    NavAgent& near = Agent("near enough", {4, 0, -4});
    NavAgent& slow = Agent("slow walker", {-8, 0, -8});
    slow.speed = 0.2f;  // far slower than the default progress, yet progressing
    Heard heard;
    // All five share one record, so a single report from one of them is enough to fail the test.
    for (NavAgent* a : {&idle, &held, &arrived, &near, &slow}) Listen(*a, heard);
    Frames(1);
    held.SetDestination({6, 0, -3});
    // It is stopped before a frame has run, so it holds a path without having taken a step.
    held.SetIsStopped(true);
    arrived.stoppingDistance = 0.5f;
    // The destination is 0.3 away, inside the stopping distance of 0.5, so this agent has arrived
    // before it starts.
    arrived.SetDestination({6, 0, -8.3f});
    near.SetDestination({4, 0, -6}, 1.0f);  // halts a metre short, as asked
    slow.SetDestination({8, 0, -8});
    // The held walker in the doorway test is reported twice within 19.5 seconds, so 30 seconds are
    // ample for a false report to show.
    RunFor(30);
    EXPECT_TRUE(heard.stalls.empty());
    EXPECT_TRUE(held.HasPath());
    EXPECT_TRUE(arrived.HasPath());
    const float short_ = glm::distance(near.GetTransform().Position(), Vec3(4, 0, -6));
    EXPECT_LE(short_, 1.0f);
    EXPECT_GT(short_, 0.2f) << "it halted short, braking from its walk";
    // At 0.2 units a second, 30 seconds bring it about 6 units, from -8 to near -2, so passing -3
    // shows that it kept walking throughout.
    EXPECT_GT(slow.GetTransform().Position().x, -3);
}
