#include "game/progression/LevelExpManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/core/DataManager.h"

namespace game {
namespace {

// A target the rule can never reach: a broken configuration stops levelling rather than looping.
constexpr float kUnreachable = std::numeric_limits<float>::max();
// Far more level-ups than any one gain can give; past it the gain is kept and the loop stops.
constexpr int kMaxLevelUpsAtOnce = 100000;

}  // namespace

float LevelExpManager::TargetFor(const std::vector<float>& targets, float step, int levelIndex) {
    if (targets.empty()) return kUnreachable;
    const int n = static_cast<int>(targets.size());
    const int i = std::max(0, levelIndex);
    const float entry = targets[static_cast<std::size_t>(std::min(i, n - 1))];
    return entry + step * static_cast<float>(std::max(0, i - (n - 1)));
}

float LevelExpManager::GetTargetExpValue() const {
    if (expTargets.empty()) {
        engine::Log::Error("LevelExpManager has no experience targets", Name());
        return kUnreachable;
    }
    const float target =
        TargetFor(expTargets, expTargetIncreaseValuePerLevel, DataManager::CurrentLevelIndex());
    if (!(target > 0) || !std::isfinite(target)) {
        engine::Log::Error("Experience target of level index " +
                               std::to_string(DataManager::CurrentLevelIndex()) + " is not above 0",
                           Name());
        return kUnreachable;
    }
    return target;
}

void LevelExpManager::OnCurrentLevelExpUpdated(float value) {
    // The rule writes the experience, which raises the event again: instead of recursing, the outer call
    // goes round once more with the new level's target.
    if (_applying) return;
    _applying = true;
    float experience = value;
    for (int levelUps = 0; levelUps < kMaxLevelUpsAtOnce; ++levelUps) {
        const float target = GetTargetExpValue();
        if (!(experience >= target)) break;
        DataManager::SetCurrentLevelIndex(DataManager::CurrentLevelIndex() + 1);
        DataManager::SetCurrentLevelExp(experience - target);
        experience = DataManager::CurrentLevelExp();
        if (levelUps + 1 == kMaxLevelUpsAtOnce)
            engine::Log::Warning(
                "Experience gain stopped after " + std::to_string(kMaxLevelUpsAtOnce) + " level-ups", Name());
    }
    _applying = false;
}

void LevelExpManager::OnCreate() {
    if (_subscribed) return;
    _listener =
        DataManager::OnCurrentLevelExpUpdated.Subscribe([this](float v) { OnCurrentLevelExpUpdated(v); });
    _subscribed = true;
}

void LevelExpManager::OnDestroy() {
    if (_subscribed) DataManager::OnCurrentLevelExpUpdated.Unsubscribe(_listener);
    _subscribed = false;
}

}  // namespace game
