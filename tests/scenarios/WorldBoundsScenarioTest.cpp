// Nobody leaves the world: the street's edges hold, counters and kitchen equipment are not climbed, and
// whatever falls through a gap comes back, in the real game headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/player/Player.h"

namespace fs = std::filesystem;

namespace {

// Boots the real game headless for each test and moves the player by script lines: Place sets the
// spot and the facing, WalkAndJump pushes ahead, and Position and Grounded tell where that ended.
// All waiting is counted in frames, 60 to the second.
class WorldBoundsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("fryday-bounds-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        app::Options options;
        options.headless = true;
        options.seed = 9;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot());
        // The player appears some frames after boot. If it has not come within 1200, the assertion
        // below fails in SetUp and the test body does not run.
        for (int i = 0; i < 1200 && !Player(); ++i) _game->Step();
        ASSERT_NE(Player(), nullptr);
        Steps(10);
    }
    void TearDown() override {
        _game.reset();
        fs::remove_all(_dir);
    }
    // Looked up on each call and not kept, so it is null until the player exists and no stale
    // pointer is held.
    game::Player* Player() { return _game->Engine().FindFirst<game::Player>(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    // Expects a single command per line, as just the first parsed one is run. A command that waits
    // gets its frames stepped here, and its follow-up runs after them, so the caller finds it
    // finished.
    void Run(const std::string& line) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        auto outcome = _game->Automation().RunNow(parsed.commands.front());
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) {
            Steps(static_cast<int>(outcome.amount));
            if (outcome.then) outcome.then();
        }
    }
    // The facing is set after the teleport. Yaw 0 looks along +z, 90 along +x, 180 along -z and
    // 270 along -x, as the cases below use it.
    void Place(engine::Vec3 at, float yaw) {
        Run("teleport " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
        Player()->GetTransform().SetRotation(engine::math::Euler(0, yaw, 0));
        Steps(2);
    }
    // Walks ahead for the seconds given, jumping every half second, then stands still a moment.
    void WalkAndJump(float seconds) {
        Run("key down W");
        // Five seconds are 300 frames with a jump at 0, 30 and so on up to 270, ten in all. Frames
        // that a key press asks for itself come on top.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (i % 30 == 0) Run("key press Space");
            Steps(1);
        }
        Run("key up W");
        // A second and a half for the last jump to land; the callers compare the height with the
        // floor right after this.
        Steps(90);
    }
    engine::Vec3 Position() { return Player()->GetTransform().Position(); }
    bool Grounded() { return _game->Automation().Dump()["player"]["grounded"].get<bool>(); }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

TEST_F(WorldBoundsScenarioTest, WalkingAndJumpingAtEveryEdgeOfTheStreetEndsOnTheStreet) {
    struct Case {
        const char* edge;
        engine::Vec3 from;
        float yaw;
    } cases[] = {
        {"far side", {0, 0, -13}, 180},          {"left end", {-19, 0, -12}, 270},
        {"right end", {19, 0, -12}, 90},         {"far left corner", {-20, 0, -14}, 225},
        {"far right corner", {20, 0, -14}, 135}, {"along the front wall", {18, 0, -9}, 60},
    };
    // Each start lies close to its edge and faces it, so most of the five seconds are spent
    // pushing and jumping against it. The corners are approached diagonally, where two barriers
    // meet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Place(c.from, c.yaw);
        WalkAndJump(5);
        const engine::Vec3 p = Position();
        EXPECT_NEAR(p.y, 0.0f, 0.05f) << "on the street";
        EXPECT_TRUE(Grounded());
        // The box around the street: x between -22.3 and 22.3, z between -16 and the front wall's
        // side at -8. Height alone would not notice a player who got over an edge and stands on
        // level ground beyond it.
        EXPECT_GT(p.x, -22.3f);
        EXPECT_LT(p.x, 22.3f);
        EXPECT_GT(p.z, -16.0f);
        EXPECT_LT(p.z, -8.0f);
    }
}

TEST_F(WorldBoundsScenarioTest, CountersAndKitchenEquipmentAreNotClimbed) {
    struct Case {
        const char* what;
        engine::Vec3 from;
        float yaw;
    } cases[] = {
        {"cashier desk", {-5, 0, 1.6f}, 0},   {"service counter", {3, 0, 1.6f}, 0},
        {"stove", {-3, 0, 10.2f}, 0},         {"prep table", {-7.5f, 0, 10.2f}, 0},
        {"office desk", {10.6f, 0, 9.4f}, 0}, {"trash bin", {11.45f, 0, 1.2f}, 0},
        {"window sill", {-6.5f, 0, -7}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(c.from, c.yaw);
        WalkAndJump(3);
        // Standing on top of a counter would also count as grounded, so it is the height near zero
        // that shows the player did not get up.
        EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "still on the floor";
        EXPECT_TRUE(Grounded());
    }
}

TEST_F(WorldBoundsScenarioTest, TheNetBelowBringsThePlayerBackToTheStartAndThingsToTheDeliveryPoint) {
    engine::LogCapture log;
    // Both targets are read from the level's own markers, so moving a marker does not break the
    // test.
    const engine::Vec3 start = _game->Engine().FindObject("Player Spawn Point")->GetTransform().Position();
    const engine::Vec3 delivery = _game->Engine().FindObject("Delivery Point")->GetTransform().Position();
    // Below the floor, and over the void past the street's fence.
    for (const char* line : {"teleport 0 -3 0", "teleport 30 1 -12", "teleport 0 -500 0"}) {
        SCOPED_TRACE(line);
        // Cleared for each case, otherwise the message of the first fall would satisfy the later
        // ones.
        log.Clear();
        Run(line);
        Steps(60 * 6);
        const engine::Vec3 p = Position();
        EXPECT_NEAR(p.x, start.x, 0.05f);
        EXPECT_NEAR(p.z, start.z, 0.05f);
        // Compared with the floor and not with the marker's height, which may differ from where
        // the player comes to rest.
        EXPECT_NEAR(p.y, 0.0f, 0.05f) << "standing on the floor";
        EXPECT_TRUE(Grounded());
        EXPECT_TRUE(log.Contains("The player fell out of the world")) << "said so in the log";
    }

    // A thrown pack that leaves the world over the fence.
    engine::SceneObject& pack = _game->Engine().CreateObject("Thrown Pack");
    // Starts inside the street's right edge and flies outwards at 8 a second, so it covers the 2.3
    // units to x = 22.3 in about 0.3 seconds.
    pack.GetTransform().SetPosition({20, 1.5f, -12});
    pack.AddComponent<engine::BoxCollider>().size = engine::Vec3(0.4f);
    auto& body = pack.AddComponent<engine::RigidBody>();
    body.SetVelocity({8, 3, 0});
    log.Clear();
    Steps(60 * 6);
    const engine::Vec3 p = pack.GetTransform().Position();
    EXPECT_NEAR(p.x, delivery.x, 0.3f);
    EXPECT_NEAR(p.z, delivery.z, 0.3f);
    // The position is the centre of a box 0.4 high, so lying on the floor puts it at 0.2.
    EXPECT_NEAR(p.y, 0.2f, 0.1f) << "resting on the floor";
    EXPECT_TRUE(log.Contains("Thrown Pack fell out of the world"));
}

}  // namespace
