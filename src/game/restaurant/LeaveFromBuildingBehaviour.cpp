/*
 * Sends a customer to a random leave point and removes it on arrival or when the time runs out.
 * OnStart picks the point and starts the walk through the movement behaviour, and OnUpdate then
 * polls that behaviour.
 */
#include "game/restaurant/LeaveFromBuildingBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/core/LevelController.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"

namespace game {

void LeaveFromBuildingBehaviour::OnStart(const std::any& value) {
    Behaviour::OnStart(value);
    BehaviourManager* m = Manager();
    if (!m) return;
    // The guard keeps a restart from multiplying the stopping distance again: 0.5 would become 2,
    // then 8.
    if (!_prepared) {
        _prepared = true;
        _moveToTargetPointBehaviour =
            m->GetABehaviour<MoveToTargetPointBehaviour>("MoveToTargetPointBehaviour");
        // A looser arrival at the exit: the leave points are out on the pavement.
        if (engine::NavAgent* agent = m->CharacterAgent())
            agent->stoppingDistance *= kExitStoppingDistanceFactor;
        _passedTime = 0;
    }
    engine::SceneObject* point = nullptr;
    if (LevelController* level = journey::Level()) {
        const auto& points = level->CustomerLeavePoints();
        // The index relies on Range leaving out its upper bound: three points need 0, 1 or 2.
        if (!points.empty())
            point =
                points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))]
                    .Get();
    }
    if (MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get())
        m->StartABehaviour(*move, point);
}

void LeaveFromBuildingBehaviour::OnUpdate() {
    const MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get();
    // Without a movement behaviour the customer counts as still away, so only the time limit
    // removes it.
    const bool away = !move || move->IsStillAwayFromTarget();
    if (away && _passedTime < kGiveUpSeconds) {
        _passedTime += engine::Time::DeltaTime();
        return;
    }
    BehaviourManager* m = Manager();
    if (auto* customer = m ? dynamic_cast<Customer*>(m->GetCharacter()) : nullptr) customer->Leaved();
    KillSelf();
}

}  // namespace game
