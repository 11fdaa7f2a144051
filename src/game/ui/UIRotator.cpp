/*
 * Adds a small turn about the local Z axis each frame: at 20 degrees per second, a 0.05 s frame
 * adds 1 degree.
 */
#include "game/ui/UIRotator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void UIRotator::Update() {
    engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() *
                       glm::angleAxis(glm::radians(degreesPerSecond * engine::Time::UnscaledDeltaTime()),
                                      engine::Vec3(0, 0, 1)));
}

}  // namespace game
