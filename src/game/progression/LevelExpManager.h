#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Turns level experience into level-ups. The experience needed to leave level index i is the authored
// target of that index, and past the end of the list the last target plus one step per further level:
//     target(i) = expTargets[min(i, n - 1)] + expTargetIncreaseValuePerLevel * max(0, i - (n - 1))
// so every authored target is used exactly as written (with 35, 90, 145, 150 and a step of 5 the
// targets of indices 0 to 5 are 35, 90, 145, 150, 155, 160).
class LevelExpManager : public engine::Component {
public:
    std::vector<float> expTargets;
    float expTargetIncreaseValuePerLevel = 5;

    // Read afresh at every use; nothing caches it.
    float GetTargetExpValue() const;
    static float TargetFor(const std::vector<float>& targets, float step, int levelIndex);

    // Every write of the level experience: a value that reaches the target raises the level and keeps the
    // excess, which may reach the next target too.
    void OnCurrentLevelExpUpdated(float value);

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::ListenerId _listener = 0;
    bool _subscribed = false;
    bool _applying = false;
};

}  // namespace game
