// Turning a piece in steps, and what placement does to a piece: its look, its colliders and obstacles,
// the test of its spot at the moment of confirmation, and what it stores.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "game/content/ContentTemplates.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/PlayerFurniturePlacementManager.h"
#include "support/EngineFixture.h"

namespace {

using game::Furniture;
using game::PlayerFurniturePlacementManager;

// The sum is brought into the range from 0 up to but not including 360, so 350 + 90 = 440 gives 80
// and -30 + 10 = -20 gives 340. A NaN in either argument gives 0, which keeps it from spreading
// into later turns and the stored value.
TEST(FurnitureRotationTest, EachStepTurnsOnAndWrapsIntoAFullTurn) {
    struct Case {
        float value, step, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {0, 90, 90}, {90, 90, 180}, {180, 90, 270}, {270, 90, 0},   {350, 90, 80}, {0, 45, 45},  {315, 45, 0},
        {0, 360, 0}, {0, 450, 90},  {-90, 90, 0},   {-30, 10, 340}, {720, 90, 90}, {nan, 90, 0}, {0, nan, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PlayerFurniturePlacementManager::NextRotationValue(c.value, c.step), c.expected)
            << c.value << " + " << c.step;

    // The loop presses once before it tests, because it starts at the 0 it is looking for.
    // Whole-degree steps are exact in a float, so comparing with 0 is sound, and the limit of 100
    // ends the loop if a step never lands there.
    for (float step : {90.0f, 45.0f, 30.0f}) {
        float value = 0;
        int presses = 0;
        do {
            value = PlayerFurniturePlacementManager::NextRotationValue(value, step);
            ++presses;
        } while (value != 0.0f && presses < 100);
        EXPECT_EQ(presses, static_cast<int>(360.0f / step)) << "a full turn back to 0 with steps of " << step;
    }
}

class FurniturePlacementTest : public testing_support::EngineTest {
protected:
    FurniturePlacementTest() {
        E().AddService(std::make_unique<engine::PhysicsWorld>());
        // The templates have to be registered before the table can be instantiated by name further
        // down.
        game::RegisterContentTemplates(E());
        E().CreateObject("Catalogue").AddComponent<game::GlobalScriptableObjectsManager>();
        auto& floor = E().CreateObject("Floor").AddComponent<engine::BoxCollider>();
        // The box is 0.2 high and centred at -0.1, so its top lies at y = 0, the height at which a
        // placed piece is expected. It reaches 15 units from the origin each way.
        floor.size = {30, 0.2f, 30};
        floor.center = {0, -0.1f, 0};
        auto& player = E().CreateObject("Player");
        manager = &player.AddComponent<PlayerFurniturePlacementManager>();
        auto& point = E().CreateObject("Point", &player);
        // The player stands at the origin, so this is also the point's world position and where an
        // assigned piece is carried.
        point.GetTransform().SetLocalPosition({0, 0, 2.1f});
        manager->placementPoint = &point;
        manager->inPlacementMaterial.transparent = true;
        piece = E().Instantiate("Table For Two")->Get<Furniture>();
        // The ID is the prefix of the keys under which the piece stores its position and rotation.
        piece->Initialize("Furniture0");
        // An extra renderer with a known colour lets the tests tell the piece's own material from
        // the placement one.
        look = &E().CreateObject("Look", &piece->Owner()).AddComponent<engine::MeshRenderer>();
        look->material.color = engine::Color::Hex(0x8A5A2B);
        Frames(2);
    }

    PlayerFurniturePlacementManager* manager = nullptr;
    Furniture* piece = nullptr;
    engine::MeshRenderer* look = nullptr;
};

TEST_F(FurniturePlacementTest, PlacementSwapsTheLookAndSwitchesBlockingOffThenBackAndStores) {
    // Without these two, the loops over colliders and obstacles would pass on empty lists and
    // check nothing.
    ASSERT_FALSE(piece->colliders.empty());
    ASSERT_FALSE(piece->navObstacles.empty());
    manager->AssignFurniture(*piece);
    EXPECT_EQ(manager->AssignedFurniture(), piece);
    EXPECT_TRUE(look->material.transparent) << "the see-through look";
    for (const auto& c : piece->colliders) EXPECT_FALSE(c->IsEnabled());
    for (const auto& o : piece->navObstacles) EXPECT_FALSE(o->IsEnabled());
    // Assigning swaps the look at once, but the move to the placement point and the test of the
    // spot happen in a frame.
    Frames(1);
    EXPECT_TRUE(manager->IsLastCheckFree());
    EXPECT_FLOAT_EQ(look->material.color.g, 1.0f) << "green on free floor";
    EXPECT_NEAR(glm::distance(piece->GetTransform().Position(), engine::Vec3(0, 0, 2.1f)), 0.0f, 1e-4f);

    // One step from 0 is 90 degrees, the value expected on the piece and in the store after the
    // release.
    manager->IncreaseRotationValueStep();
    Frames(1);
    EXPECT_TRUE(manager->ReleaseCurrentFurniture());
    EXPECT_EQ(manager->AssignedFurniture(), nullptr);
    EXPECT_FALSE(look->material.transparent) << "its own look is back";
    EXPECT_FLOAT_EQ(look->material.color.r, engine::Color::Hex(0x8A5A2B).r);
    for (const auto& c : piece->colliders) EXPECT_TRUE(c->IsEnabled());
    for (const auto& o : piece->navObstacles) EXPECT_TRUE(o->IsEnabled());
    EXPECT_FLOAT_EQ(piece->CurrentRotationValue(), 90.0f);
    // The fallback of -1 cannot be mistaken for a stored angle, so a missing key fails here.
    EXPECT_FLOAT_EQ(engine::Prefs(E()).GetFloat("Furniture0_SavedRotationValue", -1), 90.0f);
    const engine::Json saved =
        engine::Json::parse(engine::Prefs(E()).GetString("Furniture0_SavedPosition", ""));
    EXPECT_NEAR(saved["z"].get<float>(), 2.1f, 1e-4f);
    EXPECT_NEAR(saved["y"].get<float>(), 0.0f, 1e-4f);
}

TEST_F(FurniturePlacementTest, TheConfirmationTestsTheSpotNowNotTheTintOfAFewFramesAgo) {
    manager->AssignFurniture(*piece);
    Frames(1);  // tested on the first frame: free
    ASSERT_TRUE(manager->IsLastCheckFree());
    // A box pushed into the spot right after the test: the tint still says free for five frames.
    auto& boxObject = E().CreateObject("Box");
    // Half the box's height of 0.4 puts its underside on the floor, inside the area the piece
    // would cover.
    boxObject.GetTransform().SetPosition({0, 0.2f, 2.1f});
    auto& box = boxObject.AddComponent<engine::BoxCollider>();
    box.size = {0.4f, 0.4f, 0.4f};
    box.navigation = engine::NavigationRole::Blocking;
    Frames(3);
    EXPECT_TRUE(manager->IsLastCheckFree()) << "the tint lags";

    // Releasing tests the spot afresh instead of using the last result. A refusal keeps the piece
    // assigned, stores nothing and updates the tint.
    EXPECT_FALSE(manager->ReleaseCurrentFurniture());
    EXPECT_EQ(manager->AssignedFurniture(), piece) << "still being placed";
    EXPECT_FALSE(engine::Prefs(E()).HasKey("Furniture0_SavedPosition"));
    EXPECT_FLOAT_EQ(look->material.color.r, 1.0f) << "and red at once";

    // With the box gone the release succeeds straight away, with no frame in between, although the
    // tint was last set to red.
    E().DestroyNow(&box.Owner());
    EXPECT_TRUE(manager->ReleaseCurrentFurniture());
}

TEST_F(FurniturePlacementTest, NoFloorOrAWallInTheWayIsNoPlaceToStand) {
    manager->AssignFurniture(*piece);
    Frames(1);
    ASSERT_TRUE(manager->IsPlacementFree(*piece));
    // A wall between the player and the spot, clear of the piece's own area.
    auto& wallObject = E().CreateObject("Wall");
    // The wall fills z from 0.4 to 0.5 and y from 0 to 3, across the line from the player at 0 to
    // the spot at 2.1. A spot can thus be refused although nothing overlaps the piece.
    wallObject.GetTransform().SetPosition({0, 1.5f, 0.45f});
    auto& wall = wallObject.AddComponent<engine::BoxCollider>();
    wall.size = {4, 3, 0.1f};
    EXPECT_FALSE(manager->IsPlacementFree(*piece));
    E().DestroyNow(&wall.Owner());
    EXPECT_TRUE(manager->IsPlacementFree(*piece));
    // Over a hole.
    manager->placementPoint->GetTransform().SetLocalPosition({0, 0, 40});
    // The piece follows its point only in a frame. At z = 40 it is well past the floor's edge at
    // 15, so there is nothing to stand on.
    Frames(1);
    EXPECT_FALSE(manager->IsPlacementFree(*piece));
    EXPECT_FALSE(manager->ReleaseCurrentFurniture());
}

}  // namespace
