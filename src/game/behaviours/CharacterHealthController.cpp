/*
 * Counts a character's health down and passes its death to the Character on the same object.
 */
#include "game/behaviours/CharacterHealthController.h"

#include "engine/core/SceneObject.h"
#include "game/behaviours/Character.h"

namespace game {

void CharacterHealthController::OnCreate() {
    _character = Owner().Get<Character>();
}

void CharacterHealthController::OnFirstFrame() {
    // Health is zero until this runs, so IsAlive answers false before the first frame.
    _currentHealth = maxHealth;
}

void CharacterHealthController::DecreaseHealth(float decreaseAmount) {
    _currentHealth -= decreaseAmount;
    if (_currentHealth <= 0) Die();
}

void CharacterHealthController::Die() {
    if (Character* c = _character.Get()) c->Died();
}

}  // namespace game
