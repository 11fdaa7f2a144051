/*
 * Finds or creates the LevelController to play, stores it in currentLevel and starts it, and can
 * also reload the active scene. A controller found in the scene wins, so neither the template list
 * nor the saved index is read then. Failures are logged and Initialize still returns this, so the
 * return value does not tell success.
 */
#include "game/core/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DataManager.h"
#include "game/core/LevelController.h"
#include "game/core/StringExtensions.h"

namespace game {

LevelManager* LevelManager::Initialize() {
    engine::Engine& engine = engine::Engine::Current();
    if (LevelController* inScene = engine.FindFirst<LevelController>()) {
        currentLevel = inScene;
        inScene->Initialize();
        engine::Log::Warning(
            StringExtensions::LogColor("Level Initialized From Scene !", StringExtensions::kLogYellow),
            Name());
        return this;
    }

    if (!levels.empty()) {
        // The index wraps around the list: with 3 templates, a saved 7 gives 1, and -1 gives (-1 +
        // 3) % 3 = 2.
        const int count = static_cast<int>(levels.size());
        // A negative saved index still picks a template.
        const int index = ((DataManager::CurrentLevelIndex() % count) + count) % count;
        const std::string& name = levels[static_cast<std::size_t>(index)];
        if (!engine.GetTemplates().Has(name)) {
            engine::Log::Error("Level template \"" + name + "\" is not registered", Name());
            return this;
        }
        engine::SceneObject* copy = engine.Instantiate(name);
        LevelController* level = copy ? copy->Get<LevelController>() : nullptr;
        if (level) {
            // Stored before Initialize runs, so code reached from that call can already read
            // currentLevel.
            currentLevel = level;
            level->Initialize();
            return this;
        }
        engine::Log::Error("Level template \"" + name + "\" did not make a LevelController", Name());
        // A copy without a LevelController is destroyed, so it does not stay behind in the scene.
        if (copy) engine.Destroy(copy);
        return this;
    }

    engine::Log::Error("Levels Missing !", Name());
    return this;
}

void LevelManager::ReloadScene() {
    engine::Engine& engine = engine::Engine::Current();
    engine::Tweens(engine).KillAll(false);
    engine.LoadScene(engine.ActiveScene().BuildIndex());
}

}  // namespace game
