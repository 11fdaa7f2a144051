#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class NavAgent;
}

namespace game {

class AnimatorHandler;
class Behaviour;
class Character;

// Runs one character's behaviours: starts them by ID or by reference under the start rule, keeps
// the active ones in start order, stops them. It sits on its own object below the character, with
// the behaviours as child objects; the GlobalBehaviourManager updates its active behaviours.
//
// Start rule, in order: refused while the manager's object is off, the behaviour unavailable, or
// already active and not repeatable; refused until the game has started (when it waits for it);
// "Started - " + ID is logged (with log set); refused while a behaviour of its blocking list is
// active; then a repeatable active one gets OnRepeat, any other OnStart and only then joins the
// active list.
class BehaviourManager : public engine::Component {
public:
    bool isWaitsGameStateToStart = true;
    engine::Ref<Character> character;
    std::vector<engine::Ref<Behaviour>> allBehaviours;
    std::vector<engine::Ref<Behaviour>> initialBehaviour;
    std::vector<engine::Ref<Behaviour>> activeBehaviours;
    bool initialBehavioursStarted = false;
    bool log = false;

    Character* GetCharacter() const { return character.Get(); }
    engine::NavAgent* CharacterAgent() const;
    AnimatorHandler* CharacterAnimatorHandler() const;
    const std::vector<engine::Ref<Behaviour>>& ActiveBehaviours() const { return activeBehaviours; }
    bool IsInitialBehaviourStarted() const { return initialBehavioursStarted; }

    void StartABehaviour(const std::string& behaviourID);
    void StartABehaviour(const std::string& behaviourID, const std::any& value);
    void StartABehaviour(Behaviour& behaviour);
    void StartABehaviour(Behaviour& behaviour, const std::any& value);
    void StopABehaviour(const std::string& behaviourID);
    void StopABehaviour(Behaviour& behaviour);
    void StopAllBehaviours();
    // Stops every behaviour not named in the list (all with an empty list), keeping them from being
    // restarted by the stops themselves; with no list at all nothing is stopped.
    void KillAllBehaviours(const std::vector<std::string>* doNotKillTheseBehaviours);
    Behaviour* GetABehaviour(const std::string& id);
    template <class T>
    T* GetABehaviour(const std::string& id) {
        return dynamic_cast<T*>(GetABehaviour(id));
    }
    bool IsBehaviourActive(const std::string& behaviourID) const;
    bool IsBehaviourActive(const Behaviour& behaviour) const;
    void RefreshInitialBehaviours();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CollectBehaviours(bool includeInactive);
    engine::Routine WaitForTheGame();
};

}  // namespace game
