/*
 * Joins the parts of the body on the first frame: each part found gets this controller and is
 * stored in the matching reference, and the camera manager gets the body's transform as its
 * target.
 */
#include "game/player/PlayerController.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/CameraManager.h"

namespace game {

void PlayerController::OnFirstFrame() {
    // A part that is not there leaves its reference empty; none is required.
    if (PlayerCollision* collision = Get<PlayerCollision>()) playerCollision = collision->Initialize(this);
    if (PlayerMovement* movement = Get<PlayerMovement>()) playerMovement = movement->Initialize(this);
    // Unlike the other two, the animator is searched for among the children.
    if (PlayerAnimator* animator = Owner().FindInChildren<PlayerAnimator>(true))
        playerAnimator = animator->Initialize(this);
    GameManager* manager = GameManager::Instance();
    if (CameraManager* cameras = manager ? manager->cameraManager.Get() : nullptr)
        cameras->SetPlayerTarget(&GetTransform());
}

}  // namespace game
