#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/WallClock.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class LaptopOrderUIManager;

// One pending order on display: its countdown, and a button that delivers it at once for energy. Its
// timer is what delivers the order when the time comes, so it stays live while the game runs.
class LaptopOrderUIElement : public engine::Component {
public:
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::ui::Button> energyButton;  // may be absent
    engine::Ref<engine::ui::Text> energyText;
    int energyAmountToSpeedUp = 5;

    static constexpr float TimerRefreshTimeSpan = 1.0f;

    // "MM:SS" for seconds left; minutes are not capped ("100:00").
    static std::string CountdownText(double secondsLeft);

    const std::string& OrderID() const { return _orderID; }
    engine::WallClock::TimePoint CompleteTime() const { return _completeTime; }
    bool IsCompleted() const { return _isCompleted; }

    void Initialize(LaptopOrderUIManager& uiManager, std::string orderID,
                    engine::WallClock::TimePoint completeTime);
    void RefreshEnergyButton(int energyCurrency);
    void RefreshTimer();
    void Completed();
    void OnClickEnergyButton();
    void SpeedUpComplete();
    void OnClickRewardedButton() {}

    void OnDestroy() override;

private:
    engine::Routine TimerRoutine();

    engine::Ref<LaptopOrderUIManager> _uiManager;
    std::string _orderID;
    engine::WallClock::TimePoint _completeTime{};
    bool _isCompleted = false;
    bool _isSubToCurrencyChange = false;
    engine::ListenerId _energySubscription = 0;
    float _timeLeftForTimerRefresh = 0.0f;
};

}  // namespace game
