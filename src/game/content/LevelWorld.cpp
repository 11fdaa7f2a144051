/*
 * Sets up the services the characters depend on, registers the level's templates and adds two
 * sections to the automation state dump. Registration works on the engine, while building works on
 * a scene and only adds the global behaviour manager to it. The dump functions look up live
 * objects each time they are called, so they hold no state between dumps.
 */
#include "game/content/LevelWorld.h"

#include "engine/animation/AnimationWorld.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/behaviours/Behaviour.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/GlobalBehaviourManager.h"
#include "game/content/LevelBuilder.h"

namespace game {
namespace {

// A character without a behaviour manager still appears, with an empty behaviour list. References
// that no longer lead to a behaviour are skipped.
engine::Json CharactersDump() {
    engine::Json list = engine::Json::array();
    for (Character* c : engine::FindAll<Character>()) {
        const engine::Vec3 p = c->GetTransform().Position();
        engine::Json behaviours = engine::Json::array();
        if (BehaviourManager* manager = c->GetBehaviourManager())
            for (const auto& ref : manager->ActiveBehaviours())
                if (Behaviour* b = ref.Get()) behaviours.push_back(b->ID);
        engine::Json entry;
        entry["name"] = c->Name();
        entry["id"] = c->ID();
        entry["position"] = {p.x, p.y, p.z};
        entry["activeBehaviours"] = behaviours;
        list.push_back(entry);
    }
    return list;
}

// Measured wall time, apart from the game state: two runs of the same inputs differ only here.
engine::Json TimingsDump() {
    // The key is present even when there is no navigation mesh, with null as its value, so a
    // reader can tell "not built" from a build of 0 ms.
    engine::Json out = engine::Json::object();
    const engine::NavigationWorld* nav = engine::NavigationWorld::Current();
    out["navMeshBuildMs"] =
        nav && nav->HasMesh() ? engine::Json(nav->LastBuild().milliseconds) : engine::Json();
    return out;
}

}  // namespace

// Each service is added only when the engine lacks one, so an instance installed earlier is kept.
// Automation is optional, and without it only the dump sections are left out.
void RegisterWorld(engine::Engine& engine) {
    // Navigation before animation: rigs pose the characters where the crowd has just put them.
    if (!engine.Service<engine::PhysicsWorld>()) engine.AddService(std::make_unique<engine::PhysicsWorld>());
    if (!engine.Service<engine::NavigationWorld>())
        engine.AddService(std::make_unique<engine::NavigationWorld>());
    if (!engine.Service<engine::AnimationWorld>())
        engine.AddService(std::make_unique<engine::AnimationWorld>());
    LevelBuilder::RegisterTemplates(engine);
    if (auto* automation = engine.Service<engine::Automation>()) {
        automation->AddDumpSection("characters", [] { return CharactersDump(); });
        automation->AddDumpSection("timings", [] { return TimingsDump(); });
    }
}

void BuildWorld(engine::Scene& scene) {
    scene.CreateObject("Global Behaviour Manager").AddComponent<GlobalBehaviourManager>();
}

}  // namespace game
