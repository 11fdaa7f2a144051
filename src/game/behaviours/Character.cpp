/*
 * Looks up a character's collaborators on creation and routes movement locks, health queries and
 * death to them. Each is held as a reference that may be empty, so callers must test the returned
 * pointers; without a health controller the queries answer not alive and zero health. The health
 * controller calls Died, which silences the behaviours before the death animation is triggered.
 */
#include "game/behaviours/Character.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/CharacterHealthController.h"

namespace game {

AnimatorHandler* Character::GetAnimatorHandler() const {
    return _animatorHandler.Get();
}

engine::NavAgent* Character::Agent() const {
    return _agent.Get();
}

CharacterHealthController* Character::HealthController() const {
    return _healthController.Get();
}

BehaviourManager* Character::GetBehaviourManager() const {
    return _behaviourManager.Get();
}

void Character::FindCollaborators() {
    _animatorHandler = Owner().FindInChildren<AnimatorHandler>(false);
    _agent = Owner().Get<engine::NavAgent>();
    _healthController = Owner().Get<CharacterHealthController>();
    _behaviourManager = Owner().FindInChildren<BehaviourManager>(true);
}

void Character::OnCreate() {
    FindCollaborators();
    if (isPlayer) Initialize("");
}

bool Character::IsCanMove() const {
    return _isCanMove;
}

void Character::SetIsCanMove(bool value) {
    // The flag holds even without an agent; MoveToTargetPointBehaviour asks IsCanMove before it
    // sets a destination.
    _isCanMove = value;
    if (engine::NavAgent* agent = _agent.Get()) {
        agent->SetIsStopped(!value);
        if (!value) agent->ResetPath();
    }
}

void Character::Initialize(const std::string& newId) {
    if (!newId.empty()) id = newId;
}

bool Character::IsAlive() const {
    const CharacterHealthController* health = _healthController.Get();
    return health && health->IsAlive();
}

float Character::CurrentHealth() const {
    const CharacterHealthController* health = _healthController.Get();
    return health ? health->CurrentHealth() : 0.0f;
}

void Character::Died() {
    if (BehaviourManager* manager = _behaviourManager.Get()) {
        manager->StopAllBehaviours();
        // An inactive owner makes StartABehaviour refuse later starts, so nothing started through
        // it can set the dead character going again.
        manager->Owner().SetActive(false);
    }
    if (AnimatorHandler* handler = _animatorHandler.Get()) handler->SetTriggerVariable("Die");
}

}  // namespace game
