// What the level builder makes of the world's edges: blockers over what a player could climb, and the
// net below with its return points.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/content/LevelBuilder.h"
#include "game/core/WorldSafetyNet.h"
#include "support/EngineFixture.h"

namespace {

// Builds levels from JSON text and looks at the objects that come out. Physics is added first
// because the levels create colliders and the net works on bodies.
class LevelBoundsTest : public testing_support::EngineTest {
protected:
    LevelBoundsTest() { E().AddService(std::make_unique<engine::PhysicsWorld>()); }

    engine::SceneObject& Build(const char* text) {
        engine::SceneObject& root = E().CreateObject("Level");
        const auto data = engine::ParseJson(text, "test level");
        EXPECT_TRUE(data);
        // Text that cannot be parsed has already failed the expectation above; the builder then
        // gets an empty value, so the test goes on without reading a missing result.
        game::LevelBuilder::Build(root, data ? *data : engine::Json());
        return root;
    }
    // Searches the whole tree below the root and keeps the first object with that name. Null means
    // there is none, which the tests use to show that something was not built.
    static engine::SceneObject* Find(engine::SceneObject& root, const std::string& name) {
        engine::SceneObject* found = nullptr;
        root.ForEachInHierarchy([&](engine::SceneObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        return found;
    }
};

// One block for each reason to get a blocker or not. The counter's top is at 1.0 and can be
// climbed, so it gets one. The wall reaches 3.2 and is too high, the bench allows climbing, the
// floor is there to walk on, and the rug is ignored by navigation.
TEST_F(LevelBoundsTest, OnlySolidBlocksLowEnoughToClimbGetABlockerOverTheirTop) {
    engine::SceneObject& root = Build(R"({
        "blocks": [
            {"name": "Floor", "center": [0, -0.1, 0], "size": [20, 0.2, 20], "navigation": "walkable"},
            {"name": "Counter", "center": [0, 0.5, 3], "size": [4, 1, 0.8]},
            {"name": "Bench", "center": [3, 0.25, 3], "size": [2, 0.5, 0.5], "climbable": true},
            {"name": "Wall", "center": [0, 1.6, 8], "size": [20, 3.2, 0.2]},
            {"name": "Rug", "center": [0, 0.01, 0], "size": [2, 0.02, 2], "navigation": "ignored"}
        ],
        "markers": [{"name": "Player Spawn Point", "position": [0, 0, -2]}]
    })");
    struct Case {
        const char* block;
        bool blocker;
    } cases[] = {{"Floor", false}, {"Counter", true}, {"Bench", false}, {"Wall", false}, {"Rug", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        engine::SceneObject* blocker = Find(root, std::string(c.block) + " Player Blocker");
        ASSERT_EQ(blocker != nullptr, c.blocker);
        if (!blocker) continue;
        auto* box = blocker->Get<engine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->blocksOnlyCharacters);
        EXPECT_EQ(box->navigation, engine::NavigationRole::Ignored) << "customers' paths do not change";
        // The blocker has to stand on the block with the same footprint, 4 by 0.8. If it began
        // lower it would overlap the counter, and if it were wider it would stop players who only
        // walk past.
        const engine::Bounds b = box->GetBounds();
        EXPECT_NEAR(b.min.y, 1.0f, 1e-4f) << "from the counter's top";
        EXPECT_GT(b.max.y, 3.0f) << "higher than any jump";
        EXPECT_NEAR(b.max.x - b.min.x, 4.0f, 1e-4f);
        EXPECT_NEAR(b.max.z - b.min.z, 0.8f, 1e-4f);
    }
}

// Covers a point that is found, a point that is missing and a net entry of the wrong type. Bad
// data gives a warning, and the level is still built.
TEST_F(LevelBoundsTest, TheNetTakesItsHeightAndPointsFromTheDataAndFallsBackWithAWarning) {
    engine::LogCapture log;
    engine::SceneObject& root = Build(R"({
        "markers": [{"name": "Start", "position": [1, 0, 2]}],
        "safetyNet": {"height": -7, "playerPoint": "Start", "objectPoint": "Nowhere"}
    })");
    auto* net = root.Get<game::WorldSafetyNet>();
    ASSERT_TRUE(net);
    EXPECT_FLOAT_EQ(net->catchHeight, -7.0f);
    EXPECT_EQ(net->playerPoint.Get(), Find(root, "Start"));
    // The unknown name leaves this reference empty instead of pointing somewhere else; the rescue
    // below then uses the player's point.
    EXPECT_FALSE(net->objectPoint.IsValid());
    EXPECT_TRUE(log.Contains("safety net point \"Nowhere\""));

    // With no object point, a fallen body comes back at the player's.
    engine::SceneObject& crate = E().CreateObject("Crate");
    // Half a unit below the net at -7, and the second crate half a unit above it, so only the
    // first may be caught.
    crate.GetTransform().SetPosition({40, -7.5f, 0});
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<engine::RigidBody>().SetVelocity({0, -20, 0});
    engine::SceneObject& high = E().CreateObject("Crate Above");
    high.GetTransform().SetPosition({40, -6.5f, 0});
    high.AddComponent<engine::BoxCollider>();
    high.AddComponent<engine::RigidBody>().useGravity = false;
    // Called directly and without running a frame, so neither crate has moved since it was placed.
    // The result is the number of bodies brought back.
    EXPECT_EQ(net->CatchFallen(), 1);
    // The crate lands half a unit above the marker at (1, 0, 2), not on the marker itself.
    EXPECT_NEAR(glm::distance(crate.GetTransform().Position(), engine::Vec3(1, 0.5f, 2)), 0.0f, 1e-4f);
    EXPECT_EQ(crate.Get<engine::RigidBody>()->Velocity(), engine::Vec3(0)) << "at rest, not still falling";
    EXPECT_EQ(high.GetTransform().Position(), engine::Vec3(40, -6.5f, 0)) << "above the net: left alone";
    EXPECT_TRUE(log.Contains("Crate fell out of the world"));

    // Cleared so that the warning checked next can only come from the second build.
    log.Clear();
    Build(R"({"safetyNet": 3})");
    EXPECT_TRUE(log.Contains("\"safetyNet\" is not an object"));
}

}  // namespace
