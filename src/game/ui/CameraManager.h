#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/VirtualCamera.h"

namespace engine {
class Transform;
class SceneObject;
}  // namespace engine

namespace game {

// The camera director: the default virtual camera follows the player, a temporary camera can be
// pointed at any object, and a queue of shots plays one after another before returning to the player.
class CameraManager : public engine::Component {
public:
    struct Transition {
        engine::Ref<engine::SceneObject> TransitionTarget;
        std::function<void()> TransitionCompleteAction;
        float TransitionDelay = 0;
    };

    static constexpr float TransitionTime = 1.0f;
    // Temporary cameras outlive their shot by this long so the rig can blend away from them.
    static constexpr float TemporaryCameraLinger = 1.1f;

    engine::Ref<engine::CameraBrain> mainCameraBrain;
    engine::Ref<VirtualCamera> defaultVirtualCamera;
    std::string targetedVirtualCamera;  // template name

    CameraManager* Initialize();
    void SetPlayerTarget(engine::Transform* player);
    bool IsPlayerTargeted() const;
    void ActivateVirtualCamera(VirtualCamera* camera);
    void SetCameraTarget(engine::Transform* target);
    void RemoveCameraTarget(engine::Transform* target);
    void AddCameraTarget(engine::Transform* target, std::function<void()> onComplete, float delay);
    void ShowNextTarget();
    // Looks for the brain again; true when none was found.
    bool CheckForCameraBrain();

    VirtualCamera* ActiveVirtualCamera() const { return _activeVirtualCamera.Get(); }
    VirtualCamera* ActiveTargetCamera() const { return _activeTargetCamera.Get(); }
    std::size_t QueuedShots() const { return _transitions.size(); }
    // The main camera object (the brain's).
    engine::SceneObject* MainCameraObject() const;

private:
    VirtualCamera* CreateTargetCamera(engine::Transform* target);
    engine::Routine ShotRoutine();
    engine::Routine DestroyLater(engine::Ref<engine::SceneObject> object, float seconds);

    engine::Ref<VirtualCamera> _activeVirtualCamera;
    std::deque<Transition> _transitions;
    engine::Ref<VirtualCamera> _activeTargetCamera;
    std::optional<Transition> _activeTransition;
};

}  // namespace game
