/*
 * Keeps the header's texts, experience bar and offline pop-up in step with the game's data. While
 * enabled it listens to three DataManager events, and each handler redraws its own part.
 * OnFirstFrame fills in money and energy, and OnEnable redraws the level part each time. The
 * network has no event here, so a routine polls it, started by OnFirstFrame and again by later
 * enables. Widget references that are unset are skipped.
 */
#include "game/progression/UIOverlay.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/FloatExtensions.h"
#include "game/core/GameManager.h"
#include "game/core/IntegerExtensions.h"
#include "game/progression/LevelExpManager.h"

namespace game {

void UIOverlay::UpdateCurrencyText(float value) {
    if (engine::ui::Text* t = currencyText.Get()) t->text = "$" + FloatExtensions::LargeFloatToString(value);
}

void UIOverlay::UpdateEnergyCurrencyText(int value) {
    if (engine::ui::Text* t = energyCurrencyText.Get()) t->text = IntegerExtensions::LargeIntToString(value);
}

// The target comes from the LevelExpManager, taken from the GameManager if it has one and
// otherwise searched for in the scene. With no manager the target counts as 0, which empties the
// bar and shows "?" as the target. With 12 of 40 the bar is filled to 0.3.
void UIOverlay::OnCurrentLevelExpUpdated(float) {
    LevelExpManager* levels = nullptr;
    if (GameManager* manager = GameManager::ExistingInstance()) levels = manager->levelExpManager.Get();
    if (!levels) levels = engine::FindFirst<LevelExpManager>();
    const float target = levels ? levels->GetTargetExpValue() : 0.0f;
    const float experience = DataManager::CurrentLevelExp();
    if (engine::ui::Image* bar = levelExpBarImage.Get())
        bar->fillAmount = target > 0 ? experience / target : 0.0f;
    if (engine::ui::Text* t = levelExpValueText.Get()) {
        // Converting a float beyond the int range is undefined, so both numbers are held below
        // 2e9, just under the int maximum of 2147483647. Too large an experience is capped, too
        // large a target becomes "?".
        const bool known = target > 0 && target < 2e9f;
        t->text = IntegerExtensions::LargeIntToString(
                      static_cast<int>(std::max(0.0f, std::min(experience, 2e9f)))) +
                  " / " +
                  (known ? IntegerExtensions::LargeIntToString(static_cast<int>(target)) : std::string("?"));
    }
    if (engine::ui::Text* t = levelText.Get())
        t->text = IntegerExtensions::LargeIntToString(DataManager::CurrentLevelIndex() + 1);
}

void UIOverlay::CheckForInternetConnection() {
    const bool offline =
        engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable;
    // SetActive is called just when the pop-up's state differs from the wanted one, so repeated
    // checks leave it alone.
    if (engine::SceneObject* popUp = noInternetPopUp.Get(); popUp && popUp->IsActiveSelf() != offline)
        popUp->SetActive(offline);
}

void UIOverlay::OnEnable() {
    // The flag prevents a second set of listeners, whose ids would overwrite the ones OnDisable
    // needs.
    if (!_subscribed) {
        _currencyListener =
            DataManager::OnCurrencyUpdated.Subscribe([this](float v) { UpdateCurrencyText(v); });
        _energyListener =
            DataManager::OnEnergyCurrencyUpdated.Subscribe([this](int v) { UpdateEnergyCurrencyText(v); });
        _expListener =
            DataManager::OnCurrentLevelExpUpdated.Subscribe([this](float v) { OnCurrentLevelExpUpdated(v); });
        _subscribed = true;
    }
    OnCurrentLevelExpUpdated(DataManager::CurrentLevelExp());
    // Shown again after being hidden: the network check goes on as long as the overlay exists.
    if (_checking) StartRoutine(CheckNetworkRepeatedly(FirstNetworkCheck));
}

// The listeners capture this, so they must be gone before the overlay is.
void UIOverlay::OnDisable() {
    if (!_subscribed) return;
    DataManager::OnCurrencyUpdated.Unsubscribe(_currencyListener);
    DataManager::OnEnergyCurrencyUpdated.Unsubscribe(_energyListener);
    DataManager::OnCurrentLevelExpUpdated.Unsubscribe(_expListener);
    _subscribed = false;
}

void UIOverlay::OnFirstFrame() {
    UpdateCurrencyText(DataManager::Currency());
    UpdateEnergyCurrencyText(DataManager::EnergyCurrency());
    // Until this is set, OnEnable starts no check of its own, so an enable before the first frame
    // does not lead to two loops.
    _checking = true;
    StartRoutine(CheckNetworkRepeatedly(FirstNetworkCheck));
}

// With the first delay of 1 second and the interval of 3, checks fall at about 1, 4 and 7 seconds.
// The loop has no exit of its own.
engine::Routine UIOverlay::CheckNetworkRepeatedly(double firstDelay) {
    // Real seconds: the pop-up tells the truth also while the game is paused.
    co_await engine::WaitRealtime(firstDelay);
    while (true) {
        CheckForInternetConnection();
        co_await engine::WaitRealtime(NetworkCheckInterval);
    }
}

}  // namespace game
