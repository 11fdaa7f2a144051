#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// The header of the gameplay screen: money, energy, the level with its experience bar, and a pop-up
// while the device has no network at all.
class UIOverlay : public engine::Component {
public:
    static constexpr double FirstNetworkCheck = 1.0;
    static constexpr double NetworkCheckInterval = 3.0;

    engine::Ref<engine::ui::Text> currencyText;
    engine::Ref<engine::ui::Text> energyCurrencyText;
    engine::Ref<engine::SceneObject> noInternetPopUp;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Image> levelExpBarImage;
    // "12 / 40": the experience and the target beside the bar (optional).
    engine::Ref<engine::ui::Text> levelExpValueText;

    void UpdateCurrencyText(float value);
    void UpdateEnergyCurrencyText(int value);
    // Reads the saved level and experience, whatever value the event carried.
    void OnCurrentLevelExpUpdated(float value);
    void CheckForInternetConnection();

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    engine::Routine CheckNetworkRepeatedly(double firstDelay);

    engine::ListenerId _currencyListener = 0, _energyListener = 0, _expListener = 0;
    bool _subscribed = false;
    bool _checking = false;
};

}  // namespace game
