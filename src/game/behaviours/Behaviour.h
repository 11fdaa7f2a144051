#pragma once
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class BehaviourManager;

// One step of what an autonomous character does, identified by a string ID (its object's name).
// The character's BehaviourManager starts, repeats, updates and stops it; derived behaviours
// override OnStart, OnRepeat, OnUpdate and OnStop and call the base versions where they want the
// events raised. The value given at start is an untyped payload each behaviour defines.
class Behaviour : public engine::Component {
public:
    bool IsAvailable = true;
    engine::Ref<BehaviourManager> manager;
    std::string ID;  // empty: the object's name is taken
    bool IsRepeatable = false;
    std::vector<engine::Ref<Behaviour>> dontStartIfTheseBehavioursAreActive;
    engine::Event<> OnStarted;
    engine::Event<> OnStoped;
    // Game time of the last stop.
    std::optional<double> LastFinishTime;

    const std::vector<engine::Ref<Behaviour>>& DontStartIfTheseBehavioursAreActive() const {
        return dontStartIfTheseBehavioursAreActive;
    }

    virtual void Initialize(BehaviourManager& owner);
    virtual void OnStart(const std::any& value);
    virtual void OnRepeat(const std::any& value);
    virtual void OnUpdate();
    virtual void OnStop();
    virtual void StartSelf();
    virtual void KillSelf();

    void OnCreate() override;

protected:
    BehaviourManager* Manager() const { return manager.Get(); }
};

}  // namespace game
