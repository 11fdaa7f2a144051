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

}  // namespace testkit
