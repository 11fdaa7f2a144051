/*
 * Hands the game over to the engine and starts it. RegisterGame stores the options first, then
 * registers the boot and game scenes, the content templates and each subsystem. Nothing of the
 * game scene is built yet: its builders run later and read the stored options back through
 * CurrentGameOptions. StartGame loads the boot scene by name, so RegisterGame has to come before
 * it.
 */
#include "game/content/GameBoot.h"

#include "engine/core/Engine.h"
#include "game/content/BannerContent.h"
#include "game/content/BootScene.h"
#include "game/content/CashierContent.h"
#include "game/content/ContentTemplates.h"
#include "game/content/DeviceServices.h"
#include "game/content/ExpansionContent.h"
#include "game/content/FurnitureContent.h"
#include "game/content/GameScene.h"
#include "game/content/HandsRegistration.h"
#include "game/content/KitchenContent.h"
#include "game/content/LaptopContent.h"
#include "game/content/LevelWorld.h"
#include "game/content/PlayerRegistration.h"
#include "game/content/RestaurantLife.h"
#include "game/content/TutorialContent.h"
#include "game/content/UiRegistration.h"
#include "game/core/GameDumpSections.h"

namespace game {
namespace {
// Until RegisterGame runs, this holds the defaults of GameOptions: headless and without touch.
GameOptions gOptions;
}

const GameOptions& CurrentGameOptions() {
    return gOptions;
}

void RegisterGame(engine::Engine& engine, const GameOptions& options) {
    // A copy, so the caller's options need not outlive this call; a second call replaces them.
    gOptions = options;
    // Scenes in build order: the boot scene first.
    RegisterBootScene(engine);
    RegisterGameScene(engine);
    RegisterContentTemplates(engine);

    // Each subsystem registers its services, driver actions and dump sections: one call each.
    RegisterGameDumpSections(engine);
    RegisterWorld(engine);
    RegisterExpansionContent(engine);
    RegisterBannerContent(engine);
    RegisterDeviceServices(engine);
    RegisterPlayer(engine, options);
    RegisterUi(engine);
    RegisterHands(engine);
    RegisterFurnitureDriver(engine);
    RegisterLaptop(engine);
    RegisterRestaurantLife(engine);
    RegisterCashier(engine);
    RegisterKitchen(engine);
    RegisterTutorial(engine);
}

void RegisterScriptVerbs() {
    RegisterRestaurantScriptVerbs();
}

void StartGame(engine::Engine& engine) {
    // The name resolves through what RegisterBootScene registered.
    engine.LoadSceneNow(kBootSceneName);
}

}  // namespace game
