#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Character;

// A character's health and the way to its death; nothing in the game deals damage yet.
class CharacterHealthController : public engine::Component {
public:
    float maxHealth = 100.0f;

    float CurrentHealth() const { return _currentHealth; }
    bool IsAlive() const { return _currentHealth > 0; }
    // At zero or below the character dies; every further decrease lets it die again.
    void DecreaseHealth(float decreaseAmount);
    void Die();

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Ref<Character> _character;
    float _currentHealth = 0;
};

}  // namespace game
