#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

class Player;
class InteractionUIManager;
class InteractableObject;

// Aims from the screen centre every frame: outlines the interactable under the aim, names it with its
// "tap" or "hold" hint, runs the hold timer, and on interact hands the object to the player's holding
// and pack managers.
class PlayerInterarctionManager : public engine::Component {
public:
    float maxInteractDistance = 3.0f;

    void InteractPerformStarted() { _isInteractPerforming = true; }
    void InteractPerformFinished();
    // The touch scheme's interact button sets the flag itself; a finger lift clears it.
    void SetIsInteractPerforming(bool value) { _isInteractPerforming = value; }
    bool IsInteractPerforming() const { return _isInteractPerforming; }
    void ResetInteract(bool hideUI);
    void DoInteract(InteractableObject& target);

    InteractableObject* LastInteractedInteractableObject() const {
        return _lastInteractedInteractableObject.Get();
    }
    // The interactable outlined and named now, if any.
    InteractableObject* TargetedInteractableObject() const { return _lastTargetedInteractableObject.Get(); }
    float HoldTimer() const { return _passedTimeInSameInteractableObject; }
    // The hold timer over the target's delay, 0..1; 0 for tap objects and without a target.
    float HoldProgress() const;

    // The interactable under the aim this frame, if any (what the per-frame step would target).
    InteractableObject* FindTarget() const;

    void OnFirstFrame() override;
    void Update() override;

private:
    void FindCollaborators();
    void NoTarget();

    engine::Ref<Player> _player;
    engine::Ref<InteractionUIManager> _uiManager;
    engine::Ref<engine::Camera> _camera;
    bool _isInteractPerforming = false;
    engine::Ref<InteractableObject> _lastTargetedInteractableObject;
    engine::Ref<InteractableObject> _lastInteractedInteractableObject;
    float _passedTimeInSameInteractableObject = 0.0f;
};

}  // namespace game
