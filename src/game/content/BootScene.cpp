#include "game/content/BootScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/content/Screens.h"
#include "game/core/AppManager.h"
#include "game/core/BootManager.h"

namespace game {

void RegisterBootScene(engine::Engine& engine) {
    engine.Scenes().Register(kBootSceneName, [](engine::Scene& scene) { BuildBootScene(scene); });
}

void BuildBootScene(engine::Scene& scene) {
    scene.CreateObject("Boot Manager").AddComponent<BootManager>();
    scene.CreateObject("App Manager").AddComponent<AppManager>();
    // The loading screen adds itself here and hands its bar to the boot manager.
    BuildLoadingScreen(scene);
}

}  // namespace game
