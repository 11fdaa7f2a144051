/*
 * Builds a walking test character from components and child objects, and drops a number of them
 * into a loaded level. Registration hands the engine a builder under the template name, and
 * spawning later instantiates that name, so registration has to come first. Each spawned walker
 * gets a start point near the level's wander centre, a name and that same centre to roam around,
 * and only then is its wandering started.
 */
#include "kit/TestWalker.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/CharacterHealthController.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/content/LevelBuilder.h"
#include "game/core/NavmeshExtensions.h"

namespace testkit {

void TestWalker::Register(engine::Engine& engine) {
    engine.GetTemplates().Register(kTestWalkerTemplate, [](engine::SceneObject& root) { Build(root); });
}

void TestWalker::Build(engine::SceneObject& root) {
    auto& character = root.AddComponent<game::Character>();
    character.id = "TestWalker";
    auto& agent = root.AddComponent<engine::NavAgent>();
    agent.speed = 2.2f;
    agent.acceleration = 8.0f;
    agent.stoppingDistance = 0.15f;
    agent.radius = 0.35f;
    agent.height = 1.8f;
    agent.areaMask = game::LevelBuilder::CustomerAreaMask();
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // Half of the 1.8 height, so the capsule stands on the root's origin instead of being sunk
    // halfway into the floor. Radius and height repeat the agent's values to keep collision and
    // navigation in agreement.
    capsule.center = {0, 0.9f, 0};
    root.AddComponent<game::CharacterHealthController>();

    engine::SceneObject& body = engine::CreateObject("Body", &root);
    auto& animator = body.AddComponent<engine::Animator>();
    auto& handler = body.AddComponent<game::AnimatorHandler>();
    // The handler and the rig below are given this same animator, so both work on one animation
    // state.
    handler.animator = &animator;
    engine::CharacterRig::BuildDefaultBones(body);
    body.AddComponent<engine::CharacterRig>().animator = &animator;

    engine::SceneObject& managerObject = engine::CreateObject("BehaviourManager", &root);
    auto& manager = managerObject.AddComponent<game::BehaviourManager>();
    manager.character = &character;
    auto& move = engine::CreateObject("MoveToTargetPointBehaviour", &managerObject)
                     .AddComponent<game::MoveToTargetPointBehaviour>();
    move.IsRepeatable = true;
    auto& wander = engine::CreateObject("RandomlyWalkAroundBehaviour", &managerObject)
                       .AddComponent<game::RandomlyWalkAroundBehaviour>();
    // Wandering refers to the move behaviour by address, so that one has to be created first.
    wander.dontStartIfTheseBehavioursAreActive.emplace_back(&move);
}

int SpawnWanderers(engine::Engine& engine, int count, float radius) {
    engine::SceneObject* centre = engine.FindObject("Customer Wander Center");
    if (!centre) return 0;
    const engine::Vec3 middle = centre->GetTransform().Position();
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        // Starts at the centre because the result of the search is not checked: if no point is
        // written, the walker appears in the middle.
        engine::Vec3 at = middle;
        game::NavmeshExtensions::RandomPoint(middle, radius, at);
        engine::SceneObject* walker = engine.Instantiate(kTestWalkerTemplate, nullptr, at);
        // A failed instantiation ends the loop, and the count returned is then lower than asked
        // for.
        if (!walker) break;
        walker->SetName("Walker " + std::to_string(i));
        game::BehaviourManager* manager = walker->Get<game::Character>()->GetBehaviourManager();
        if (auto* wander =
                manager->GetABehaviour<game::RandomlyWalkAroundBehaviour>("RandomlyWalkAroundBehaviour"))
            wander->SetMovementCenterPoint(centre);
        manager->StartABehaviour("RandomlyWalkAroundBehaviour");
        ++placed;
    }
    return placed;
}

}  // namespace testkit
