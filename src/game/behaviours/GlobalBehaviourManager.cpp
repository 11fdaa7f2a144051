/*
 * Keeps one live instance and drives the behaviours of the managers registered with it. A manager
 * adds itself when enabled and leaves when disabled or destroyed; Update walks the managers and,
 * inside each, its active behaviours, testing each reference because an earlier OnUpdate may have
 * destroyed what it points to.
 */
#include "game/behaviours/GlobalBehaviourManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/behaviours/Behaviour.h"
#include "game/behaviours/BehaviourManager.h"

namespace game {
namespace {
engine::Ref<GlobalBehaviourManager> gInstance;
}

GlobalBehaviourManager* GlobalBehaviourManager::Instance() {
    return gInstance.Get();
}

void GlobalBehaviourManager::AddABehaviourManager(BehaviourManager& manager) {
    // Managers register from OnEnable and again from WaitForTheGame; a second entry would update
    // their behaviours twice a frame.
    for (const auto& ref : _behaviourManagers)
        if (ref.Is(&manager) && ref.Get()) return;
    _behaviourManagers.emplace_back(&manager);
}

void GlobalBehaviourManager::RemoveABehaviourManager(BehaviourManager& manager) {
    std::erase_if(_behaviourManagers,
                  [&](const engine::Ref<BehaviourManager>& r) { return r.Is(&manager) || !r.Get(); });
}

void GlobalBehaviourManager::OnCreate() {
    if (GlobalBehaviourManager* live = gInstance.Get(); live && live != this) {
        // The first instance stays; a later one removes its whole object.
        engine::Destroy(&Owner());
        return;
    }
    gInstance = this;
}

void GlobalBehaviourManager::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the live instance.
    if (gInstance.Is(this)) gInstance.Reset();
}

void GlobalBehaviourManager::Update() {
    _updating.assign(_behaviourManagers.begin(), _behaviourManagers.end());
    for (const auto& managerRef : _updating) {
        BehaviourManager* manager = managerRef.Get();
        if (!manager) continue;
        _updatingBehaviours.assign(manager->ActiveBehaviours().begin(), manager->ActiveBehaviours().end());
        for (const auto& behaviourRef : _updatingBehaviours) {
            Behaviour* behaviour = behaviourRef.Get();
            if (!behaviour) continue;
            engine::Engine::SafeCall(*behaviour, "OnUpdate", [behaviour] { behaviour->OnUpdate(); });
        }
    }
}

}  // namespace game
