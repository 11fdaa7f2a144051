// Characters in the real restaurant, with the whole game running headless: walking to the lines,
// wandering, filling the cashier line and moving up, carved obstacles, and the kitchen kept out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/behaviours/Behaviour.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/content/LevelBuilder.h"
#include "game/core/LevelController.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/ServiceLine.h"
#include "kit/TestWalker.h"

namespace fs = std::filesystem;

namespace {

// Drops the height, so distances and directions are compared on the ground plane whatever the
// pivot heights of characters and markers.
engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

// Stands in for the customers' cashier line behaviour: joins the line while it has room and walks to
// its place, moves up when started again, wanders while the line is full.
class QueueForTheCashier : public game::Behaviour {
public:
    engine::Ref<game::CashierLine> line;
    // True once the walk to the current place was ordered, which keeps OnUpdate from ordering it
    // again each frame. Clearing it is what makes the character look up its place anew and move
    // up.
    bool walking = false;

    void OnStart(const std::any& value) override {
        walking = false;
        Behaviour::OnStart(value);
    }
    // Being started again while it runs means that the line has moved, so the next update sends
    // the character to its new place.
    void OnRepeat(const std::any&) override { walking = false; }
    void OnUpdate() override {
        game::BehaviourManager& m = *manager;
        game::Character& c = *m.GetCharacter();
        // Membership is asked before free space: a character already in line must walk to its
        // place and not join a second time.
        if (line->IsCharacterInLine(c)) {
            if (walking) return;
            // Wandering is stopped before the walk is ordered, so the two do not steer the same
            // character at once.
            m.StopABehaviour("RandomlyWalkAroundBehaviour");
            m.StartABehaviour("MoveToTargetPointBehaviour",
                              &line->GetLinePointForCharacter(c)->GetTransform());
            walking = true;
        } else if (line->IsHaveEmptySpace()) {
            // Joins without walking yet; the next update finds the character in line and sends it
            // off.
            line->ACharacterAssignedToLine(c);
        } else {
            m.StartABehaviour("RandomlyWalkAroundBehaviour");
        }
    }
};

// Boots the real level headless and keeps its navigation world at hand. Walker makes a plain
// character that a test steers itself, Queuer one that joins the cashier line on its own. Time
// moves by single steps or by RunFor, and OnMesh checks where the characters stand.
class WorldScenarioTest : public ::testing::Test {
protected:
    WorldScenarioTest() : _dir(fs::temp_directory_path() / ("fryday-world-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        app::Options options;
        options.headless = true;
        options.seed = 11;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir / "data";
        game = std::make_unique<app::GameApp>(options);
        // After a failed boot nav stays null and there is no level, which the check at the start
        // of each test reports.
        if (!game->Boot()) return;
        // Walker and Queuer instantiate this template, so it has to be registered before either is
        // used.
        testkit::TestWalker::Register(game->Engine());
        for (int i = 0; i < 900 && !Level(); ++i) game->Step();
        for (int i = 0; i < 10; ++i) game->Step();  // the level's first frame: lines make their points
        nav = engine::NavigationWorld::Current();
    }
    ~WorldScenarioTest() override {
        game.reset();
        fs::remove_all(_dir);
    }

    game::LevelController* Level() { return game->Engine().FindFirst<game::LevelController>(); }
    engine::SceneObject& Marker(const char* name) {
        engine::SceneObject* o = game->Engine().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    game::CashierLine& CashierLine() { return *Level()->CashierLines().front().Get(); }

    // The character is placed but given nothing to do. The tests step one frame before they start
    // a behaviour or set a destination on it.
    game::Character& Walker(const engine::Vec3& at, const std::string& name) {
        engine::SceneObject* o = game->Engine().Instantiate(testkit::kTestWalkerTemplate, nullptr, at);
        o->SetName(name);
        return *o->Get<game::Character>();
    }
    // A walker that queues at the cashier line from its first update.
    game::Character& Queuer(const engine::Vec3& at, const std::string& name) {
        engine::SceneObject* o = game->Engine().Instantiate(testkit::kTestWalkerTemplate, nullptr, at);
        o->SetName(name);
        game::Character& c = *o->Get<game::Character>();
        // The behaviour sits on a child of the manager's object, and that child carries the name
        // under which it is started and stopped below.
        engine::SceneObject& managerObject = c.GetBehaviourManager()->Owner();
        auto& queue = engine::CreateObject("InteractWithCashierLineBehaviour", &managerObject)
                          .AddComponent<QueueForTheCashier>();
        // Has to be set before the behaviour starts, as its update uses the line without checking
        // it.
        queue.line = &CashierLine();
        queue.IsRepeatable = true;
        game::BehaviourManager& m = *c.GetBehaviourManager();
        // Added to the manager's list by hand because the template does not bring this behaviour
        // along; it is then initialized with the manager that OnUpdate relies on.
        m.allBehaviours.emplace_back(&queue);
        queue.Initialize(m);
        // As customers do: on its place it takes the place's facing.
        m.GetABehaviour<game::MoveToTargetPointBehaviour>("MoveToTargetPointBehaviour")
            ->rotateAfterReachThePosition = true;
        m.StartABehaviour("InteractWithCashierLineBehaviour");
        return c;
    }
    // Counts game time, not frames. The tiny margin keeps the rounding of many added frame times
    // from costing one step too many.
    void RunFor(double seconds) {
        const double end = game->Engine().GetTime().gameTime + seconds;
        while (game->Engine().GetTime().gameTime + 1e-9 < end) game->Step();
    }
    // The nearest mesh point must be found within the given distance and lie less than 0.05 away
    // in x and in z. Height is bounded by the search distance alone, so 0.5 admits markers that
    // float a little above the floor.
    bool OnMesh(const engine::Vec3& p, float within = 0.2f) const {
        engine::NavMeshHit hit;
        return nav->SamplePosition(p, hit, within) && std::fabs(hit.position.x - p.x) < 0.05f &&
               std::fabs(hit.position.z - p.z) < 0.05f;
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> game;
    // Not owned; it belongs to the running game and is set once the level has come up.
    engine::NavigationWorld* nav = nullptr;
};

TEST_F(WorldScenarioTest, TheLevelIsInPlayWithItsMeshLinesAndMarkers) {
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->HasMesh());
    EXPECT_LT(nav->LastBuild().milliseconds, 1000.0);
    ASSERT_EQ(Level()->CashierLines().size(), 1u);
    ASSERT_EQ(Level()->ServiceLines().size(), 1u);
    EXPECT_EQ(CashierLine().LinePoints().size(), 6u);
    EXPECT_EQ(Level()->CustomerLeavePoints().size(), 2u);
    for (int i = 1; i <= 8; ++i)
        EXPECT_NE(game->Engine().FindObject("Table Place " + std::to_string(i)), nullptr) << i;
    for (const auto& point : CashierLine().LinePoints())
        EXPECT_TRUE(OnMesh(point->GetTransform().Position(), 0.5f)) << point->Name() << " is reachable";
    for (const char* name : {"Customer Spawn Point", "Customer Leave Point 1", "Customer Leave Point 2",
                             "Customer Wander Center", "Delivery Point"})
        EXPECT_TRUE(OnMesh(Marker(name).GetTransform().Position(), 0.5f)) << name;
}

TEST_F(WorldScenarioTest, EveryStandingPointOfBothLinesFacesTheLinesFrontAndItsCounter) {
    ASSERT_NE(Level(), nullptr);
    struct Case {
        game::CharacterLine* line;
        const char* counter;
    };
    for (const Case& c : {Case{Level()->CashierLines().front().Get(), "Cashier Desk"},
                          Case{Level()->ServiceLines().front().Get(), "Service Counter"}}) {
        ASSERT_NE(c.line, nullptr);
        const auto& points = c.line->LinePoints();
        ASSERT_EQ(points.size(), 6u);
        const engine::Vec3 front = Flat(points[0]->GetTransform().Position());
        const engine::Vec3 counter = Flat(Marker(c.counter).GetTransform().Position());
        // A dot product of 0.9 allows about 26 degrees, as the middle of the counter need not lie
        // straight ahead of the first place. The later places get 0.999, under 3 degrees, because
        // they look at a point of their own line.
        EXPECT_GT(glm::dot(points[0]->GetTransform().Forward(), glm::normalize(counter - front)), 0.9f)
            << c.counter << ": the first place faces the counter";
        for (std::size_t n = 1; n < points.size(); ++n) {
            const engine::Vec3 at = Flat(points[n]->GetTransform().Position());
            EXPECT_GT(glm::distance(at, counter), glm::distance(front, counter)) << "away from the counter";
            EXPECT_GT(glm::dot(points[n]->GetTransform().Forward(), glm::normalize(front - at)), 0.999f)
                << c.counter << " place " << n << " faces the front of its line";
        }
    }
}

TEST_F(WorldScenarioTest, AWalkerFromTheSpawnPointArrivesAtTheBackOfTheCashierLine) {
    ASSERT_NE(Level(), nullptr);
    game::Character& c = Walker(Marker("Customer Spawn Point").GetTransform().Position(), "walker");
    engine::SceneObject& point = *CashierLine().LinePoints().back();
    auto& move = *c.GetBehaviourManager()->GetABehaviour<game::MoveToTargetPointBehaviour>(
        "MoveToTargetPointBehaviour");
    game->Step();
    c.GetBehaviourManager()->StartABehaviour(move, &point.GetTransform());
    const double start = game->Engine().GetTime().gameTime;
    std::vector<engine::Vec3> corners;
    // Measured before the walk begins and with the customers' area mask, so the length is that of
    // the way a customer may take.
    ASSERT_TRUE(nav->CalculatePath(c.GetTransform().Position(), point.GetTransform().Position(), corners,
                                   game::LevelBuilder::CustomerAreaMask()));
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    // Ends on arrival or after 30 seconds of game time, so a walker that is stuck fails below and
    // does not hang the test. Each step on the way has to be on the mesh too.
    while (move.IsStillAwayFromTarget() && game->Engine().GetTime().gameTime < start + 30) {
        game->Step();
        ASSERT_TRUE(OnMesh(c.GetTransform().Position()));
    }
    const double took = game->Engine().GetTime().gameTime - start;
    EXPECT_FALSE(move.IsStillAwayFromTarget());
    EXPECT_LE(glm::distance(Flat(c.GetTransform().Position()), Flat(point.GetTransform().Position())),
              move.ArrivalDistance());
    // The path length at full speed plus 1.5 seconds for starting and stopping: 10 units at a
    // speed of 2 would allow 6.5 seconds.
    EXPECT_LE(took, length / c.Agent()->speed + 1.5) << "walked there without detours";
    EXPECT_GT(c.GetTransform().Position().z, -7.9f) << "inside, through the door";
}

TEST_F(WorldScenarioTest, AWandererStaysOnTheMeshOutOfTheKitchenAndPausesAndWalksPerTheRanges) {
    ASSERT_NE(Level(), nullptr);
    engine::SceneObject& centre = Marker("Customer Wander Center");
    game::Character& c = Walker(centre.GetTransform().Position(), "wanderer");
    auto& wander = *c.GetBehaviourManager()->GetABehaviour<game::RandomlyWalkAroundBehaviour>(
        "RandomlyWalkAroundBehaviour");
    wander.SetMovementCenterPoint(&centre);
    game->Step();
    c.GetBehaviourManager()->StartABehaviour("RandomlyWalkAroundBehaviour");
    bool idle = true;
    double since = game->Engine().GetTime().gameTime;
    std::vector<double> idles, walks;
    float farthest = 0;
    // One minute of play at 60 frames a second, long enough for the five or more finished walks
    // asked for below.
    for (int i = 0; i < 60 * 60; ++i) {
        game->Step();
        const engine::Vec3 p = c.GetTransform().Position();
        ASSERT_TRUE(OnMesh(p)) << "off the mesh at " << p.x << ", " << p.z;
        ASSERT_LT(p.z, 3.0f) << "never behind the counters";
        farthest = std::max(farthest, glm::distance(Flat(p), Flat(centre.GetTransform().Position())));
        // At a change, idle still holds the phase that has just ended, so its length goes to the
        // right list before the state is taken over. The phase still running at the end is not
        // counted.
        if (wander.isInIdle != idle) {
            (idle ? idles : walks).push_back(game->Engine().GetTime().gameTime - since);
            since = game->Engine().GetTime().gameTime;
            idle = wander.isInIdle;
        }
    }
    ASSERT_GE(walks.size(), 5u);
    for (double t : idles) {
        // Pauses last 1 to 2 seconds. A phase is noticed at whole frames, so 0.04, a little over
        // two frames, is granted on either side.
        EXPECT_GE(t, 1.0 - 0.04);
        EXPECT_LE(t, 2.0 + 0.04);
    }
    // Just an upper limit, since a short walk may reach its target early.
    for (double t : walks) EXPECT_LE(t, 4.0 + 0.04);
    EXPECT_LE(farthest, 7.0f + 1.0f + 0.2f);
    EXPECT_GT(farthest, 1.0f) << "it does go places";
}

TEST_F(WorldScenarioTest, SixFillTheCashierLineASeventhWandersAndTheyMoveUpWhenTheFrontLeaves) {
    ASSERT_NE(Level(), nullptr);
    game::CashierLine& line = CashierLine();
    const engine::Vec3 spawn = Marker("Customer Wander Center").GetTransform().Position();
    std::vector<game::Character*> queue;
    for (int i = 0; i < 7; ++i) {
        // Two rows so that nobody starts inside another: customers 0 to 3 stand at x offsets -1.5
        // to 1.5, and customer 5, for example, at -0.5 in the row 1.5 further back.
        queue.push_back(&Queuer(spawn + engine::Vec3(static_cast<float>(i % 4) - 1.5f, 0, -1.5f * (i / 4)),
                                "customer " + std::to_string(i)));
        RunFor(0.2);  // they join in this order
    }
    RunFor(15);
    EXPECT_FALSE(line.IsHaveEmptySpace());
    for (int i = 0; i < 6; ++i) {
        game::Character& c = *queue[static_cast<std::size_t>(i)];
        ASSERT_EQ(line.IndexOf(c), i);
        EXPECT_LE(
            glm::distance(Flat(c.GetTransform().Position()),
                          Flat(line.LinePoints()[static_cast<std::size_t>(i)]->GetTransform().Position())),
            0.2f)
            << "customer " << i << " stands at its place";
        EXPECT_GT(glm::dot(c.GetTransform().Forward(), engine::Vec3(0, 0, 1)), 0.99f)
            << "customer " << i << " faces the desk";
        // Priority follows the place in line: 50 for the front one up to 55 for the last.
        EXPECT_EQ(c.Agent()->avoidancePriority, 50 + i);
    }
    game::Character& seventh = *queue[6];
    EXPECT_FALSE(line.IsCharacterInLine(seventh));
    EXPECT_TRUE(seventh.GetBehaviourManager()->IsBehaviourActive("RandomlyWalkAroundBehaviour"));

    // The front one pays and goes; the rest move up one place each.
    game::Character& front = *queue[0];
    // The queueing has to stop before the character is taken out of the line. Otherwise its next
    // update would find it outside a line with free space and put it back in at the end.
    front.GetBehaviourManager()->StopABehaviour("InteractWithCashierLineBehaviour");
    line.ACharacterLeavedFromLine(front);
    front.GetBehaviourManager()->StartABehaviour("MoveToTargetPointBehaviour",
                                                 &Level()->CustomerLeavePoints().front()->GetTransform());
    const double left = game->Engine().GetTime().gameTime;
    // Seconds from the front one's leaving to each arrival, with -1 for not yet. It is indexed by
    // customer, so the entries for the leaver and the wanderer stay unused.
    std::vector<double> arrived(7, -1);
    while (game->Engine().GetTime().gameTime < left + 10) {
        game->Step();
        for (int i = 1; i < 6; ++i) {
            game::Character& c = *queue[static_cast<std::size_t>(i)];
            // Keeps the first arrival; later frames at the place must not overwrite the time.
            if (arrived[static_cast<std::size_t>(i)] >= 0) continue;
            // Customer i now belongs at place i - 1, the one its predecessor has left.
            const engine::Vec3 place =
                line.LinePoints()[static_cast<std::size_t>(i - 1)]->GetTransform().Position();
            if (glm::distance(Flat(c.GetTransform().Position()), Flat(place)) <= 0.2f)
                arrived[static_cast<std::size_t>(i)] = game->Engine().GetTime().gameTime - left;
        }
    }
    const float speed = queue[1]->Agent()->speed, accel = queue[1]->Agent()->acceleration;
    // 1.5 units at walking speed, the time to speed up and slow down, and one refresh of the walk.
    const double needs = 1.5 / speed + 2 * speed / accel + 0.5;
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(line.IndexOf(*queue[static_cast<std::size_t>(i)]), i - 1);
        EXPECT_GE(arrived[static_cast<std::size_t>(i)], 0.0) << "customer " << i << " moved up";
        EXPECT_LE(arrived[static_cast<std::size_t>(i)], needs) << "customer " << i;
    }
    // Time for the seventh, who may have wandered some way off. Its update notices the free place
    // and takes it, which is the last one, index 5.
    RunFor(5);
    EXPECT_TRUE(line.IsCharacterInLine(seventh)) << "the wanderer took the free place";
    EXPECT_EQ(line.IndexOf(seventh), 5);
}

TEST_F(WorldScenarioTest, ACarvedObstacleChangesThePathAndWalkersGoAroundIt) {
    ASSERT_NE(Level(), nullptr);
    const engine::Vec3 from(-2, 0, -6), to(-2, 0, 0);
    std::vector<engine::Vec3> open, blocked;
    ASSERT_TRUE(nav->CalculatePath(from, to, open));
    // A path of two corners is just its start and its end, so nothing stands in between.
    EXPECT_EQ(open.size(), 2u) << "straight across the dining room";

    engine::SceneObject& table = game->Engine().CreateObject("Obstacle Table");
    // Kept inactive while it is put together, so the obstacle first becomes active with its final
    // position and size.
    table.SetActive(false);
    table.GetTransform().SetPosition({-2, 0.4f, -3});
    table.AddComponent<engine::NavObstacle>().size = {3, 0.8f, 1};
    table.SetActive(true);
    // No frame is stepped in between: the path asked for right after activation already has to
    // respect the obstacle.
    ASSERT_TRUE(nav->CalculatePath(from, to, blocked));
    EXPECT_GT(blocked.size(), 2u) << "the path bends around the table";

    game::Character& c = Walker(from, "walker");
    game->Step();
    c.Agent()->SetDestination(to);
    for (int i = 0; i < 60 * 8; ++i) {
        game->Step();
        const engine::Vec3 p = c.GetTransform().Position();
        // The table is 3 by 1 around (-2, -3), so the forbidden ground runs from x -3.5 to -0.5
        // and from z -3.5 to -2.5. The walker's centre is checked in each of the 480 frames.
        EXPECT_FALSE(std::fabs(p.x + 2) < 1.5f && std::fabs(p.z + 3) < 0.5f) << "inside the table at " << p.x;
    }
    EXPECT_LT(glm::distance(Flat(c.GetTransform().Position()), Flat(to)), 0.2f);

    table.SetActive(false);
    // After switching the obstacle off one frame is stepped before the path is asked for again,
    // this time in the other direction.
    game->Step();
    ASSERT_TRUE(nav->CalculatePath(to, from, open));
    EXPECT_EQ(open.size(), 2u) << "the way is open again";
}

TEST_F(WorldScenarioTest, CustomersCannotWalkIntoTheKitchen) {
    ASSERT_NE(Level(), nullptr);
    const engine::Vec3 stove = Marker("Cooking Spot 1").GetTransform().Position();
    std::vector<engine::Vec3> corners;
    // The same two points with and without the customers' mask: the kitchen is joined to the mesh,
    // and it is the mask alone that closes it.
    EXPECT_TRUE(nav->CalculatePath({-2, 0, -4}, stove, corners)) << "kitchen workers may";
    EXPECT_FALSE(nav->CalculatePath({-2, 0, -4}, stove, corners, game::LevelBuilder::CustomerAreaMask()));

    game::Character& c = Walker({-2, 0, -4}, "walker");
    game->Step();
    // The agent is given a goal that customers may not reach. The test does not care where it
    // stops, as long as that is in front of z = 3.
    c.Agent()->SetDestination(stove);
    RunFor(12);
    EXPECT_LT(c.GetTransform().Position().z, 3.0f) << "it stops short of the kitchen";
}

TEST_F(WorldScenarioTest, TheStateDumpListsTheCharacters) {
    ASSERT_NE(Level(), nullptr);
    game::Character& c = Walker({0, 0, -4}, "walker");
    game->Step();
    c.GetBehaviourManager()->StartABehaviour("RandomlyWalkAroundBehaviour");
    game->Step();
    const auto dump = game->Automation().Dump();
    ASSERT_TRUE(dump.contains("characters"));
    // Other characters may be in the dump as well, so the loop looks for this one by name, and the
    // flag catches a list that lacks it.
    bool found = false;
    for (const auto& entry : dump["characters"]) {
        if (entry["name"] != "walker") continue;
        found = true;
        // Compares the whole list, so a second active behaviour would fail as well as a missing
        // one.
        EXPECT_EQ(entry["activeBehaviours"], engine::Json::array({"RandomlyWalkAroundBehaviour"}));
        EXPECT_EQ(entry["position"].size(), 3u);
    }
    EXPECT_TRUE(found);
}

}  // namespace
