#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/MonoSingleton.h"

namespace engine::ui {
class CanvasGroup;
}

namespace game {

class UIMainMenu;
class UIGamePlay;
class UILevelEnd;
class UIOverlay;
class UIFlyingCurrency;
class UISettings;
class UIPauseMenu;
class InteractionUIManager;
class HoldUIManager;
class ProductsPackUIManager;
class FurniturePackUIManager;
class FurniturePlacementUIManager;
class CustomerOrderPriceSetUIManager;
class MessageBubbleInfoLabel;

// The holder of every screen and panel of the game scene. It switches the three top-level screens
// (main menu, gameplay, level end) as the game state changes; other parts reach their panels through
// it.
class UIManager : public MonoSingleton<UIManager> {
public:
    engine::Ref<game::UIMainMenu> mainMenu;
    engine::Ref<game::UIGamePlay> gamePlay;
    engine::Ref<game::UILevelEnd> levelEnd;
    engine::Ref<game::UIOverlay> overlay;
    engine::Ref<game::UIFlyingCurrency> flyingCurrency;
    engine::Ref<game::InteractionUIManager> InteractionUIManager;
    engine::Ref<game::HoldUIManager> HoldUIManager;
    engine::Ref<game::ProductsPackUIManager> ProductsPackUIManager;
    engine::Ref<game::FurniturePackUIManager> FurniturePackUIManager;
    engine::Ref<game::FurniturePlacementUIManager> PlacementUIManager;
    engine::Ref<game::CustomerOrderPriceSetUIManager>
        CustomerOrderPriceSetUIManager;  // a menu banner's prices
    engine::Ref<engine::ui::CanvasGroup> MainCanvasGroup;
    engine::Ref<engine::SceneObject> trashInfoObject;
    engine::Ref<engine::SceneObject> MessageBubbleInfoLabelsScrollViewObject;
    // The bubbles of that strip: the kitchen's, and the template of a customer's no-free-table one.
    engine::Ref<game::MessageBubbleInfoLabel> kitchenInfoLabel;
    engine::Ref<game::MessageBubbleInfoLabel> customerNoTableInfoLabel;

    // The settings panel and the pause menu, opened from the gameplay screen and by Escape.
    engine::Ref<game::UISettings> settings;
    engine::Ref<game::UIPauseMenu> pauseMenu;

    // Listens to the game state; the game manager calls it during its set-up.
    UIManager* Initialize();
    void OnGameStateChanged();

    engine::SceneObject* TrashInfoObject() const { return trashInfoObject.Get(); }

    void OpenSettings();

    void Update() override;
    void OnDestroy() override;

private:
    void ShowScreens(bool mainMenuShown, bool gamePlayShown, bool levelEndShown);

    bool _subscribed = false;
    engine::ListenerId _stateListener = 0;
    engine::Ref<engine::Component> _listenedManager;
    bool _lastFullscreen = false;
    bool _fullscreenKnown = false;
};

}  // namespace game
