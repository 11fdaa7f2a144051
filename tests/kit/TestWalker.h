#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace testkit {

inline constexpr const char* kTestWalkerTemplate = "Test Walker";

// A plain walking character for tests: capsule, navigation agent, a body with the
// animator, its handler and a rig, and a behaviour manager with "MoveToTargetPointBehaviour" and
// "RandomlyWalkAroundBehaviour" (wandering waits while it walks to a target). Customers' area
// mask: it stays out of the kitchen.
struct TestWalker {
    static void Register(engine::Engine& engine);
    static void Build(engine::SceneObject& root);
};

// Puts `count` registered test walkers at random points of the navigation mesh within `radius` of
// the level's "Customer Wander Center", each wandering around it, named "Walker 0", "Walker 1"...
// Returns how many it placed (none without a level).
int SpawnWanderers(engine::Engine& engine, int count, float radius = 6.0f);

}  // namespace testkit
