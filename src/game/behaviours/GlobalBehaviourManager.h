#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Behaviour;
class BehaviourManager;

// The one per-frame loop of every registered character's active behaviours. Both the list of
// managers and each manager's active list are copied before the loop, so behaviours may start and
// stop behaviours from inside OnUpdate: one stopped earlier in the frame still gets this frame's
// update, one started during the frame gets its first update in the next.
class GlobalBehaviourManager : public engine::Component {
public:
    static GlobalBehaviourManager* Instance();

    bool IsGameStarted() const { return true; }
    void AddABehaviourManager(BehaviourManager& manager);
    void RemoveABehaviourManager(BehaviourManager& manager);

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::vector<engine::Ref<BehaviourManager>> _behaviourManagers;
    // The update walks copies (a behaviour may add or remove others); kept between frames.
    std::vector<engine::Ref<BehaviourManager>> _updating;
    std::vector<engine::Ref<Behaviour>> _updatingBehaviours;
};

}  // namespace game
