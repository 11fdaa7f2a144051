#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class NavAgent;
}

namespace game {

class AnimatorHandler;
class BehaviourManager;
class CharacterHealthController;

// Common base of the player, the customers and the kitchen workers: gathers the character's
// collaborators and carries the switch that freezes it while an interaction holds it.
//
// Derived classes that override OnCreate call Character::OnCreate first: it finds the
// collaborators and, for the player, runs Initialize("").
class Character : public engine::Component {
public:
    // Scene configuration.
    std::string id;
    bool isPlayer = false;

    const std::string& ID() const { return id; }
    bool IsPlayer() const { return isPlayer; }

    AnimatorHandler* GetAnimatorHandler() const;
    engine::NavAgent* Agent() const;
    CharacterHealthController* HealthController() const;
    BehaviourManager* GetBehaviourManager() const;

    virtual bool IsCanMove() const;
    // Also stops (false) or releases (true) the navigation agent; false clears its path.
    virtual void SetIsCanMove(bool value);
    // An empty id keeps the authored one.
    virtual void Initialize(const std::string& newId);

    // Set by the movement behaviours while the character walks to a target.
    bool IsMoving() const { return _isMoving; }
    void SetIsMoving(bool moving) { _isMoving = moving; }

    bool IsAlive() const;
    float CurrentHealth() const;

    // Stops every behaviour, switches the behaviour manager's object off and fires "Die".
    void Died();

    void OnCreate() override;

protected:
    // Finds the animator handler, agent, health controller and behaviour manager.
    void FindCollaborators();

    engine::Ref<AnimatorHandler> _animatorHandler;
    engine::Ref<engine::NavAgent> _agent;
    engine::Ref<CharacterHealthController> _healthController;
    bool _isCanMove = true;
    bool _isMoving = false;
    engine::Ref<BehaviourManager> _behaviourManager;
};

}  // namespace game
