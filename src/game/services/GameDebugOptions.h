#pragma once
#include <memory>

#include "engine/services/OptionsContainer.h"

namespace game {

// The debug options the console lists: time scale, saved data, money, level, level result, a test
// notification and the review request.
class GameDebugOptions {
public:
    static GameDebugOptions& Instance();

    // The console's view of the items below, in declared order, by category.
    std::shared_ptr<engine::OptionsContainer> Container() const { return _container; }

    float TimeScale() const;
    void SetTimeScale(float scale);
    void ClearSavedData();
    void AddCurrency();
    float Currency() const;
    void SetCurrency(float value);
    int Level() const;
    void SetLevel(int level);
    void ReloadScene();
    void FailLevel();
    void CompleteLevel();
    void TestNotifications();
    void RequestReview();

private:
    GameDebugOptions();
    std::shared_ptr<engine::OptionsContainer> _container;
};

}  // namespace game
