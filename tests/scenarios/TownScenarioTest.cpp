// The dressed restaurant as the player sees it, checked on the scene the game builds headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/LevelBlock.h"
#include "game/core/LevelController.h"

namespace fs = std::filesystem;

namespace {

// The game is booted headless into an empty data directory and stepped until its level controller
// exists, and the tests then measure the built scene. They compare positions, block sizes and
// world bounds and send no player input. The constructor does all the setup, so each test gets its
// own freshly built scene.
class TownScenarioTest : public ::testing::Test {
protected:
    TownScenarioTest() : _dir(fs::temp_directory_path() / ("fryday-town-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        app::Options options;
        options.headless = true;
        options.seed = 3;
        options.dataDir = _dir / "data";
        game = std::make_unique<app::GameApp>(options);
        if (!game->Boot()) return;
        for (int i = 0; i < 900 && !game->Engine().FindFirst<game::LevelController>(); ++i) game->Step();
        game->Step();
    }
    ~TownScenarioTest() override {
        // The game goes first, since members are destroyed only after this body and it would
        // otherwise outlive its directory.
        game.reset();
        fs::remove_all(_dir);
    }
    // A missing object or renderer is recorded as a failure under its name and yields empty
    // bounds, so the test goes on without a null pointer.
    engine::Aabb Bounds(const char* name) {
        engine::SceneObject* o = game->Engine().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return engine::Aabb::Empty();
        engine::MeshRenderer* r = o->Get<engine::MeshRenderer>();
        EXPECT_NE(r, nullptr) << name;
        return r ? r->WorldBounds() : engine::Aabb::Empty();
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> game;
};

TEST_F(TownScenarioTest, TheBuildingIsNoWiderThanItsStreetAndTheGroundReachesBeyondTheFog) {
    game::LevelBlock* street = nullptr;
    // Started inside out, so the first block counted replaces both edges.
    float left = 1e9f, right = -1e9f;
    for (game::LevelBlock* block : game->Engine().FindAll<game::LevelBlock>(true)) {
        const engine::Vec3 at = block->GetTransform().Position();
        if (block->Owner().Name() == "Street") street = block;
        // The building: everything standing behind the street's front edge, expansion rooms included.
        if (at.z > -7.9f) {
            // A position is the block's centre: one at x = 2 with a width of 6 spans -1 to 5.
            left = std::min(left, at.x - block->size.x * 0.5f);
            right = std::max(right, at.x + block->size.x * 0.5f);
        }
    }
    ASSERT_NE(street, nullptr);
    const float half = street->size.x * 0.5f;
    // The hundredth of slack absorbs float rounding where building and street end flush.
    EXPECT_LE(right, street->GetTransform().Position().x + half + 0.01f);
    EXPECT_GE(left, street->GetTransform().Position().x - half - 0.01f);

    // No void: whichever way the player looks, ground runs on until the fog has swallowed it.
    const engine::RenderSettings* settings = game->Engine().FindFirst<engine::RenderSettings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->fog);
    const engine::Aabb ground = Bounds("Ground");
    const engine::Vec3 spawn = game->Engine().FindObject("Player Spawn Point")->GetTransform().Position();
    // Measured from the spawn point: with a spawn at x = 0 and fog ending at 60, the ground must
    // pass both -60 and 60. The z axis follows the same rule.
    EXPECT_LT(ground.min.x, spawn.x - settings->fogEnd);
    EXPECT_GT(ground.max.x, spawn.x + settings->fogEnd);
    EXPECT_LT(ground.min.z, spawn.z - settings->fogEnd);
    EXPECT_GT(ground.max.z, spawn.z + settings->fogEnd);
    EXPECT_LT(ground.max.y, 0.0f) << "under the street and floors, never over them";
}

TEST_F(TownScenarioTest, TheKitchenSignHangsClearOfTheHood) {
    const engine::Aabb sign = Bounds("Kitchen Sign");
    const engine::Aabb hood = Bounds("Hood");
    // Two boxes are apart as soon as a gap exists on one axis; a sign starting at y = 3.0 over a
    // hood ending at 2.8 is enough. The comparisons are strict, so touching faces count as not
    // apart.
    const bool apart = sign.max.x < hood.min.x || sign.min.x > hood.max.x || sign.max.y < hood.min.y ||
                       sign.min.y > hood.max.y || sign.max.z < hood.min.z || sign.min.z > hood.max.z;
    EXPECT_TRUE(apart);
}

}  // namespace
