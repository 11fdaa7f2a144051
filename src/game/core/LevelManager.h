#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class LevelController;

// Puts the level in play: the one already in the scene, or a copy of a level template chosen by the
// saved level index.
class LevelManager : public engine::Component {
public:
    engine::Ref<LevelController> currentLevel;
    std::vector<std::string> levels;  // level template names (scene configuration)

    LevelManager* Initialize();

    // A full restart of the game scene: every tween is dropped, then the active scene loads again.
    static void ReloadScene();
};

}  // namespace game
