/*
 * Switches between the default virtual camera and temporary ones copied from a template.
 * SetCameraTarget holds a temporary camera until RemoveCameraTarget is called with the same
 * target, while AddCameraTarget queues timed shots that ShotRoutine plays and ShowNextTarget
 * chains. Both paths record their camera in _activeVirtualCamera and fall back to the default by
 * activating null. Initialize comes first, as it finds the brain and sets the starting camera.
 */
#include "game/ui/CameraManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/player/PlayerController.h"

namespace game {

CameraManager* CameraManager::Initialize() {
    CheckForCameraBrain();
    _activeVirtualCamera = defaultVirtualCamera;
    _transitions.clear();
    return this;
}

bool CameraManager::CheckForCameraBrain() {
    mainCameraBrain = Owner().FindInChildren<engine::CameraBrain>(false);
    if (!mainCameraBrain) engine::Log::Warning("No camera brain under the camera manager", Name());
    return !mainCameraBrain;
}

engine::SceneObject* CameraManager::MainCameraObject() const {
    engine::CameraBrain* brain = mainCameraBrain.Get();
    return brain ? &brain->Owner() : nullptr;
}

void CameraManager::SetPlayerTarget(engine::Transform* player) {
    VirtualCamera* camera = defaultVirtualCamera.Get();
    if (!camera) return;
    camera->Owner().SetActive(true);
    camera->SetLookAt(player);
    camera->SetFollow(player);
}

bool CameraManager::IsPlayerTargeted() const {
    VirtualCamera* active = _activeVirtualCamera.Get();
    PlayerController* player = PlayerController::ExistingInstance();
    if (!active || !player) return false;
    // Compares what the active camera follows, not which camera it is, so a temporary camera
    // following the player counts too.
    return active->Follow() == &player->GetTransform();
}

void CameraManager::ActivateVirtualCamera(VirtualCamera* camera) {
    // Null means return to the default. Only this path switches the current camera off; passing a
    // camera leaves the previous one's object active.
    if (!camera) {
        if (VirtualCamera* current = _activeVirtualCamera.Get()) current->Owner().SetActive(false);
        camera = defaultVirtualCamera.Get();
    }
    _activeVirtualCamera = camera;
    if (camera) camera->Owner().SetActive(true);
}

VirtualCamera* CameraManager::CreateTargetCamera(engine::Transform* target) {
    engine::SceneObject* copy = engine::Instantiate(targetedVirtualCamera, &Owner());
    VirtualCamera* camera = copy ? copy->FindInChildren<VirtualCamera>(true) : nullptr;
    if (!camera) {
        engine::Log::Error(
            "The targeted virtual camera template \"" + targetedVirtualCamera + "\" has no virtual camera",
            Name());
        // A copy without a virtual camera is of no use, so it is destroyed rather than left under
        // this object.
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    camera->SetLookAt(target);
    camera->SetFollow(target);
    return camera;
}

void CameraManager::SetCameraTarget(engine::Transform* target) {
    VirtualCamera* camera = CreateTargetCamera(target);
    if (!camera) return;
    _activeTargetCamera = camera;
    ActivateVirtualCamera(camera);
}

void CameraManager::RemoveCameraTarget(engine::Transform* target) {
    VirtualCamera* camera = _activeTargetCamera.Get();
    // A removal for any target other than the one currently held is ignored, so a late call cannot
    // end a newer target's camera.
    if (!camera || camera->Follow() != target) return;
    ActivateVirtualCamera(nullptr);
    StartRoutine(DestroyLater(&camera->Owner(), TemporaryCameraLinger));
    _activeTargetCamera.Reset();
}

void CameraManager::AddCameraTarget(engine::Transform* target, std::function<void()> onComplete,
                                    float delay) {
    Transition transition;
    // The target is kept as a Ref and resolved when its shot starts; an empty one gives the camera
    // a null target.
    transition.TransitionTarget = target ? &target->Owner() : nullptr;
    transition.TransitionCompleteAction = std::move(onComplete);
    transition.TransitionDelay = delay;
    _transitions.push_back(std::move(transition));
    ShowNextTarget();
}

void CameraManager::ShowNextTarget() {
    if (_transitions.empty()) {
        ActivateVirtualCamera(nullptr);
        return;
    }
    // While a shot is running nothing needs starting, since its routine calls back here when it
    // ends.
    if (!_activeTransition) StartRoutine(ShotRoutine());
}

engine::Routine CameraManager::ShotRoutine() {
    _activeTransition = _transitions.front();
    engine::SceneObject* targetObject = _activeTransition->TransitionTarget.Get();
    VirtualCamera* camera = CreateTargetCamera(targetObject ? &targetObject->GetTransform() : nullptr);
    // The entry was copied into _activeTransition first, because popping destroys the queued one.
    _transitions.pop_front();
    engine::Ref<engine::SceneObject> cameraObject = camera ? &camera->Owner() : nullptr;
    // If no camera could be made the view stays as it is, but the waits and the completion action
    // still run.
    if (camera) ActivateVirtualCamera(camera);

    // With a delay of 2, the action runs 1 second into the shot, the next shot starts at 3 and
    // this camera is destroyed at about 4.1.
    co_await engine::Wait(TransitionTime);
    if (_activeTransition && _activeTransition->TransitionCompleteAction) {
        // A completion action that throws must not leave the queue stuck.
        try {
            _activeTransition->TransitionCompleteAction();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Camera shot completion failed: ") + error.what(), Name());
        }
    }
    co_await engine::Wait(_activeTransition ? _activeTransition->TransitionDelay : 0.0f);

    // Has to come before ShowNextTarget, which would otherwise see a shot still running and leave
    // the rest of the queue waiting.
    _activeTransition.reset();
    if (cameraObject) StartRoutine(DestroyLater(cameraObject, TemporaryCameraLinger));
    ShowNextTarget();
}

engine::Routine CameraManager::DestroyLater(engine::Ref<engine::SceneObject> object, float seconds) {
    co_await engine::Wait(seconds);
    if (engine::SceneObject* target = object.Get()) engine::Destroy(target);
}

}  // namespace game
