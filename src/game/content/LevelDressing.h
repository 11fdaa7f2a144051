#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// Gives a built level its looks: meshes and materials for its blocks, and the props that make it a
// restaurant (counter fittings, kitchen machines, chairs, the menu board). Safe to call headless:
// it only adds render components and child objects.
void DressLevel(engine::SceneObject& levelRoot);

}  // namespace game
