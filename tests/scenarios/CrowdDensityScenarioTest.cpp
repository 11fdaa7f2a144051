// A crowd wandering the real dining room, with the whole game running headless and a fixed seed:
// how well its members keep apart, at the densities the game reaches and beyond.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/CrowdQuality.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/core/LevelController.h"
#include "game/core/NavmeshExtensions.h"
#include "kit/TestWalker.h"

namespace fs = std::filesystem;

namespace {

// Fills the real dining room with wandering walkers and measures, frame by frame, how close they
// come to each other. The fixture boots the game and registers the walker template, Wanderers
// places the walkers and starts them off, and the test feeds their positions and radii to a
// CrowdQuality whose totals are judged at the end. Each case gives the number of walkers and the
// seconds of game time to measure, and the same limits apply to both crowds.
struct CrowdCase {
    int walkers;
    double seconds;
};

class CrowdDensityTest : public ::testing::TestWithParam<CrowdCase> {
protected:
    CrowdDensityTest() : _dir(fs::temp_directory_path() / ("fryday-crowd-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        app::Options options;
        options.headless = true;
        options.seed = 5;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir / "data";
        game = std::make_unique<app::GameApp>(options);
        // A constructor cannot end the test, so a failed boot just returns, and the test itself
        // begins by asserting that a level exists.
        if (!game->Boot()) return;
        // Wanderers instantiates this template by name, so it has to be registered first.
        testkit::TestWalker::Register(game->Engine());
        for (int i = 0; i < 900 && !game->Engine().FindFirst<game::LevelController>(); ++i) game->Step();
    }
    ~CrowdDensityTest() override {
        // Members are destroyed only after this body, so the game is ended by hand before its data
        // directory is deleted.
        game.reset();
        fs::remove_all(_dir);
    }

    // Walkers wandering about the customers' wandering centre, as customers do while they wait.
    std::vector<engine::NavAgent*> Wanderers(int count) {
        engine::Engine& e = game->Engine();
        engine::SceneObject* centre = e.FindObject("Customer Wander Center");
        EXPECT_NE(centre, nullptr);
        const engine::Vec3 middle = centre ? centre->GetTransform().Position() : engine::Vec3(0);
        std::vector<engine::NavAgent*> agents;
        for (int i = 0; i < count; ++i) {
            engine::Vec3 at = middle;
            // The position starts out as the middle, so it is defined before a random point within
            // 6 units is asked for.
            game::NavmeshExtensions::RandomPoint(middle, 6.0f, at);
            engine::SceneObject* o = e.Instantiate(testkit::kTestWalkerTemplate, nullptr, at);
            o->SetName("wanderer " + std::to_string(i));
            game::BehaviourManager& m = *o->Get<game::Character>()->GetBehaviourManager();
            // The centre is set before the behaviour starts, so the first walk is already drawn
            // around it.
            m.GetABehaviour<game::RandomlyWalkAroundBehaviour>("RandomlyWalkAroundBehaviour")
                ->SetMovementCenterPoint(centre);
            m.StartABehaviour("RandomlyWalkAroundBehaviour");
            agents.push_back(o->Get<engine::NavAgent>());
        }
        return agents;
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> game;
};

TEST_P(CrowdDensityTest, WanderersKeepApart) {
    const auto c = GetParam();
    ASSERT_NE(game->Engine().FindFirst<game::LevelController>(), nullptr);
    const std::vector<engine::NavAgent*> agents = Wanderers(c.walkers);
    for (int i = 0; i < 60; ++i) game->Step();  // under way
    engine::CrowdQuality quality;
    std::vector<engine::CrowdQuality::Member> members;
    // The end is set in game time, after the 60 warm-up frames, so the measured span does not
    // depend on the frame length.
    const double end = game->Engine().GetTime().gameTime + c.seconds;
    while (game->Engine().GetTime().gameTime < end) {
        game->Step();
        members.clear();
        for (const engine::NavAgent* a : agents) {
            ASSERT_TRUE(a->IsOnNavMesh()) << a->Name();
            members.push_back({a->GetTransform().Position(), a->radius});
        }
        quality.AddFrame(members, game->Engine().GetTime().deltaTime);
    }
    // Without this check the two limits below would hold trivially for a crowd whose members never
    // came near each other.
    EXPECT_GT(quality.PairsInRange(), 0) << "they do meet";
    EXPECT_LE(quality.LongestCloseSeconds(), 0.5f)
        << "no pair closer than 60 % of their radii for more than half a second";
    EXPECT_LT(quality.DeepOverlapShare(), 0.01) << "deep overlaps among the pairs in range";
}

INSTANTIATE_TEST_SUITE_P(Densities, CrowdDensityTest, testing::Values(CrowdCase{50, 60}, CrowdCase{200, 60}),
                         [](const testing::TestParamInfo<CrowdCase>& info) {
                             // Names the cases by size, as in 50Walkers and 200Walkers.
                             return std::to_string(info.param.walkers) + "Walkers";
                         });

}  // namespace
