/*
 * Defines how the main game scene is prepared and put together. RegisterGameScene only hands two
 * callbacks to the engine's scene registry; the objects appear when the engine runs the assemble
 * step, which calls BuildGameScene. That creates the manager root with its children first, and the
 * subsystems then add their own objects to the same scene, finding the root through
 * GameManagerObject.
 */
#include "game/content/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/content/BannerContent.h"
#include "game/content/CashierContent.h"
#include "game/content/DeviceServices.h"
#include "game/content/GameBoot.h"
#include "game/content/LevelWorld.h"
#include "game/content/PlayerRegistration.h"
#include "game/content/RestaurantLife.h"
#include "game/content/Screens.h"
#include "game/content/TutorialContent.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPoolingManager.h"
#include "game/core/RecordDatabase.h"
#include "game/furniture/ExpandsManager.h"

namespace game {

inline constexpr const char* kRestaurantLevelTemplate = "Restaurant Level";

void RegisterGameScene(engine::Engine& engine) {
    engine::SceneDefinition definition;
    // The catalogue is read while the boot bar fills, before the scene is assembled.
    definition.prepare = [](engine::ScenePreparation& preparation) {
        // The returned list is dropped; the call is made for the reading it sets off.
        preparation.Run([] { RecordDatabase::Current().ProductDatas(); });
    };
    definition.assemble = [](engine::Scene& scene) { BuildGameScene(scene); };
    engine.Scenes().Register(kGameSceneName, std::move(definition));
}

engine::SceneObject* GameManagerObject(engine::Scene& scene) {
    // The manager is created without a parent, so its name alone is its whole path. AddPanelKey in
    // the furniture content finds the manager this way to list its desktop keys, and leaves them
    // unlisted when the result is null.
    return scene.FindByPath(kGameManagerObjectName);
}

void BuildGameScene(engine::Scene& scene) {
    // The game manager first: it wakes first and sets up its sub-managers, which sit below it.
    engine::SceneObject& managerObject = scene.CreateObject(kGameManagerObjectName);
    GameManager& gameManager = managerObject.AddComponent<GameManager>();
    // Comes from the options RegisterGame stored, so they must be set before the scene is
    // assembled.
    gameManager.isMobile = CurrentGameOptions().touch;

    scene.CreateObject("Object Pooling Manager", &managerObject).AddComponent<ObjectPoolingManager>();
    // The manager gets a direct link to this child, unlike the pooling and level managers created
    // around it.
    gameManager.ExpandsManager =
        &scene.CreateObject("Expands Manager", &managerObject).AddComponent<ExpandsManager>();
    LevelManager& levelManager =
        scene.CreateObject("Level Manager", &managerObject).AddComponent<LevelManager>();
    // Levels are listed by template name, and this list has a single entry.
    levelManager.levels = {kRestaurantLevelTemplate};

    // A root of its own, beside the game manager and not below it.
    scene.CreateObject("Global Scriptable Objects Manager").AddComponent<GlobalScriptableObjectsManager>();

    // Each subsystem adds its own objects here, one call each.
    BuildWorld(scene);
    BuildPlayer(scene);
    BuildSound(scene);
    BuildScreens(scene);
    BuildMenuPricing(scene);
    BuildCashierScreen(scene);
    BuildRestaurantLife(scene);
    BuildTutorialScreens(scene);
}

}  // namespace game
