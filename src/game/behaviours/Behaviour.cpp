/*
 * Gives behaviours a default lifecycle: start and stop raise their events, and self-requests go
 * through the manager, so its start rule and active list apply.
 */
#include "game/behaviours/Behaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/behaviours/BehaviourManager.h"

namespace game {

void Behaviour::OnCreate() {
    if (ID.empty()) ID = Owner().Name();
}

void Behaviour::Initialize(BehaviourManager& owner) {
    // Repeats the fallback from OnCreate, so the ID is set whichever of the two runs first.
    if (ID.empty()) ID = Owner().Name();
    manager = &owner;
}

void Behaviour::OnStart(const std::any& /*value*/) {
    OnStarted.Raise();
}

void Behaviour::OnRepeat(const std::any& /*value*/) {}

void Behaviour::OnUpdate() {}

void Behaviour::OnStop() {
    LastFinishTime = engine::Time::GameTime();
    OnStoped.Raise();
}

void Behaviour::StartSelf() {
    if (BehaviourManager* m = manager.Get()) m->StartABehaviour(*this);
}

void Behaviour::KillSelf() {
    if (BehaviourManager* m = manager.Get()) m->StopABehaviour(*this);
}

}  // namespace game
