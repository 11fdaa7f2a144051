/*
 * Shows the countdown of one pending order and tells the order UI manager when it is finished.
 * Initialize starts a routine that refreshes the timer until completion, while the energy button
 * can finish the order early. Both ways meet in Completed, whose flag lets the report happen once.
 * The energy subscription made in Initialize keeps the button current until OnDestroy drops it.
 */
#include "game/laptop/LaptopOrderUIElement.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/IntegerExtensions.h"
#include "game/laptop/LaptopOrderUIManager.h"

namespace game {

std::string LaptopOrderUIElement::CountdownText(double secondsLeft) {
    long long minutes = static_cast<long long>(std::floor(secondsLeft / 60.0));
    // Seconds round up, so 125.2 gives 2 minutes and 6 seconds, "02:06".
    long long seconds = static_cast<long long>(std::ceil(secondsLeft - static_cast<double>(minutes) * 60.0));
    // Rounding up can reach a full minute: 119.5 gives 1 minute and 60 seconds, which carries over
    // to "02:00".
    if (seconds >= 60) {
        ++minutes;
        seconds = 0;
    }
    std::string text;
    if (minutes < 10) text += '0';
    text += std::to_string(minutes) + ':';
    if (seconds < 10) text += '0';
    text += std::to_string(seconds);
    return text;
}

void LaptopOrderUIElement::Initialize(LaptopOrderUIManager& uiManager, std::string orderID,
                                      engine::WallClock::TimePoint completeTime) {
    _uiManager = &uiManager;
    _orderID = std::move(orderID);
    _completeTime = completeTime;
    if (engine::ui::Text* label = energyText.Get())
        label->text = IntegerExtensions::LargeIntToString(energyAmountToSpeedUp);
    // The flag keeps a repeated Initialize from subscribing twice. The listener holds a Ref and
    // checks it before use instead of capturing this.
    if (!_isSubToCurrencyChange) {
        _energySubscription = DataManager::OnEnergyCurrencyUpdated.Subscribe(
            [ref = engine::Ref<LaptopOrderUIElement>(*this)](int energy) {
                if (LaptopOrderUIElement* live = ref.Get()) live->RefreshEnergyButton(energy);
            });
        _isSubToCurrencyChange = true;
    }
    RefreshEnergyButton(DataManager::EnergyCurrency());
    StartRoutine(TimerRoutine());
}

engine::Routine LaptopOrderUIElement::TimerRoutine() {
    while (!_isCompleted) {
        // The counter starts at zero, so the first pass refreshes at once and later ones about a
        // second apart. The time shown comes from the clock, so frame timing adds no drift.
        if (_timeLeftForTimerRefresh > 0.0f) {
            _timeLeftForTimerRefresh -= engine::Time::DeltaTime();
        } else {
            RefreshTimer();
            _timeLeftForTimerRefresh = TimerRefreshTimeSpan;
        }
        // RefreshTimer may just have completed the order, so the flag is tested again before
        // waiting another frame.
        if (_isCompleted) break;
        co_await engine::EndOfFrame();
    }
}

void LaptopOrderUIElement::RefreshEnergyButton(int energyCurrency) {
    engine::ui::Button* button = energyButton.Get();
    if (!button) return;
    button->interactable = energyCurrency >= energyAmountToSpeedUp;
    if (engine::ui::Text* label = energyText.Get())
        label->color = button->interactable ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1);
}

void LaptopOrderUIElement::RefreshTimer() {
    if (_isCompleted) return;
    const double remaining =
        std::chrono::duration<double>(_completeTime - engine::WallClock::UtcNow()).count();
    if (remaining <= 0.0) {
        Completed();
        return;
    }
    if (engine::ui::Text* label = timerText.Get()) label->text = CountdownText(remaining);
}

void LaptopOrderUIElement::Completed() {
    if (_isCompleted) return;
    // Set before the manager is told, so a call back into this method during the report returns at
    // once.
    _isCompleted = true;
    if (LaptopOrderUIManager* manager = _uiManager.Get()) manager->AnOrderCompleted(*this);
}

void LaptopOrderUIElement::OnClickEnergyButton() {
    // A finished order is refused here, so energy is not spent on it again.
    if (_isCompleted || DataManager::EnergyCurrency() < energyAmountToSpeedUp) return;
    DataManager::SetEnergyCurrency(DataManager::EnergyCurrency() - energyAmountToSpeedUp);
    Completed();
}

void LaptopOrderUIElement::SpeedUpComplete() {
    Completed();
}

void LaptopOrderUIElement::OnDestroy() {
    if (_isSubToCurrencyChange) DataManager::OnEnergyCurrencyUpdated.Unsubscribe(_energySubscription);
    _isSubToCurrencyChange = false;
}

}  // namespace game
