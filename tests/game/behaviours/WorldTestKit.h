/*
 * Builds a small running world for behaviour tests. The constructor adds the physics, navigation
 * and animation services, registers the walker template and creates the global behaviour manager,
 * all before a test body runs. A test then calls Floor for something to walk on, and after that
 * Walker and Point for characters and targets. Objects belong to the engine, and the helpers hand
 * out references to them.
 */
#pragma once
// An engine with the world's services, a floor to walk on and the Test Walker template.
#include <memory>

#include "engine/animation/AnimationWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/GlobalBehaviourManager.h"
#include "kit/TestWalker.h"
#include "support/EngineFixture.h"

namespace world_test {

class WorldTest : public testing_support::EngineTest {
protected:
    WorldTest() {
        E().AddService(std::make_unique<engine::PhysicsWorld>());
        nav = &E().AddService(std::make_unique<engine::NavigationWorld>());
        E().AddService(std::make_unique<engine::AnimationWorld>());
        testkit::TestWalker::Register(E());
        E().CreateObject("Global Behaviour Manager").AddComponent<game::GlobalBehaviourManager>();
    }

    // A 30 x 30 floor around the origin, with a wall across x in [2, 4] at z = 6.
    void Floor() {
        // The level stays inactive while it is put together and is switched on last, so the
        // navigation surface comes to life with the floor and the wall already under it.
        engine::SceneObject& level = E().CreateObject("level");
        level.SetActive(false);
        engine::SceneObject& floor = E().CreateObject("floor", &level);
        // Half the thickness below zero, which puts the top of the floor at y = 0.
        floor.GetTransform().SetPosition({0, -0.1f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {30, 0.2f, 30};
        engine::SceneObject& wall = E().CreateObject("wall", &level);
        wall.GetTransform().SetPosition({3, 1, 6});
        auto& w = wall.AddComponent<engine::BoxCollider>();
        w.size = {2, 2, 0.4f};
        w.navigation = engine::NavigationRole::Blocking;
        level.AddComponent<engine::NavMeshSurface>();
        level.SetActive(true);
    }

    game::Character& Walker(const engine::Vec3& at, const char* name = "walker") {
        engine::SceneObject* o = E().Instantiate(testkit::kTestWalkerTemplate, nullptr, at);
        o->SetName(name);
        return *o->Get<game::Character>();
    }

    engine::SceneObject& Point(const engine::Vec3& at, float yaw = 0) {
        engine::SceneObject& p = E().CreateObject("point");
        p.GetTransform().SetPosition(at);
        p.GetTransform().SetEulerAngles({0, yaw, 0});
        return p;
    }

    // Drops the height, so distances compare places on the ground and ignore how high a pivot
    // sits.
    static engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

    engine::NavigationWorld* nav = nullptr;
};

}  // namespace world_test
