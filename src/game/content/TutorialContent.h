#pragma once

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

// The first run's tutorial and the quests after it: the driver's `tutorial` and `quest` dump sections.
void RegisterTutorial(engine::Engine& engine);
// Over every other screen: the instruction label, the pointing hand, the closing button, the highlight
// overlay, and the quest label on the game screen.
void BuildTutorialScreens(engine::Scene& scene);
// The level's first object, so that the fresh start wipes the saved state before anything of the
// level reads it; BuildTutorial fills it once the rest of the level stands.
engine::SceneObject& MakeTutorialRoot(engine::SceneObject& levelRoot);
// The tutorial manager with its steps, the world arrow and its points, the customers of the tutorial,
// and the quest chain.
void BuildTutorial(engine::SceneObject& tutorialRoot, engine::SceneObject& levelRoot);

}  // namespace game
