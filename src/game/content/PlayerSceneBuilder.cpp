/*
 * Assembles the first-person player in the game scene: a camera director with the main camera, a
 * touch manager, and a player object with its capsule, eye and hands. Parts are created one after
 * another and then joined by pointers. Input, walking and looking exist in a desktop and a touch
 * form side by side; the touch forms are switched by the touch flag, while the desktop forms start
 * disabled and are passed to the game manager as a list at the end. The game manager object should
 * therefore exist before this runs.
 */
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/content/FurnitureContent.h"
#include "game/content/GameBoot.h"
#include "game/content/GameScene.h"
#include "game/content/PlayerRegistration.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectHoldPoint.h"
#include "game/core/SettingsKeys.h"
#include "game/player/DesktopCursorRule.h"
#include "game/player/DesktopPlayerInputManager.h"
#include "game/player/MobilePlayerInputManager.h"
#include "game/player/MovementJoystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerObjectHoldManager.h"
#include "game/player/PlayerSpawnPlacer.h"
#include "game/player/PlayerViewSettings.h"
#include "game/player/TouchManager.h"
#include "game/products/PlayerProductsPackManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/VirtualCamera.h"

namespace game {
namespace {

// Scene configuration of the player, tuned for walking a small restaurant.
constexpr float kEyeHeight = 1.62f;
constexpr float kCapsuleRadius = 0.32f;
constexpr float kCapsuleHeight = 1.8f;
constexpr float kDesktopWalkSpeed = 4.5f;
// Touch and desktop walking match while this value times the joystick multiplier equals the
// desktop speed, so change the pair together.
constexpr float kTouchWalkSpeed = 9.0f;
constexpr float kTouchJoystickMultiplier = 0.5f;  // full deflection walks 4.5 units per second
constexpr float kJumpHeight = 0.9f;
constexpr float kTouchLookSensitivity = 60.0f;
constexpr engine::Vec3 kHoldPoint{0.0f, -0.52f, 0.8f};  // from the eye

// Switches the component off right after adding it, so the caller fills in its fields while it is
// idle. This builder does not enable such a component again.
template <class T>
T& AddDisabled(engine::SceneObject& object) {
    T& component = object.AddComponent<T>();
    component.SetEnabled(false);
    return component;
}

}  // namespace

// Meant to run once per scene: a second call would build another main camera and player and append
// another set of desktop components to the same manager's list.
void BuildPlayer(engine::Scene& scene) {
    engine::SceneObject* managerObject = GameManagerObject(scene);
    GameManager* gameManager = managerObject ? managerObject->Get<GameManager>() : nullptr;
    // The manager's own flag wins, so the touch components agree with it; the start options decide
    // when there is no manager.
    const bool touch = gameManager ? gameManager->isMobile : CurrentGameOptions().touch;

    // The camera director, with the main camera below it (the director finds its brain there).
    engine::SceneObject& directorObject = scene.CreateObject("Camera Manager", managerObject);
    CameraManager& director = directorObject.AddComponent<CameraManager>();
    director.targetedVirtualCamera = kTargetedVirtualCameraTemplate;
    engine::SceneObject& mainCamera = scene.CreateObject("Main Camera", &directorObject);
    mainCamera.SetTag("MainCamera");
    engine::Camera& camera = mainCamera.AddComponent<engine::Camera>();
    camera.fieldOfView = SettingsKeys::kDefaultFieldOfView;
    // The eye stands on the capsule's axis, so a wall that stops the capsule is about 0.32 away.
    // That lies beyond a near plane of 0.05, which keeps the wall from being cut open on screen.
    camera.nearClip = 0.05f;
    camera.farClip = 150.0f;
    mainCamera.AddComponent<engine::CameraBrain>().defaultBlendTime = 0.8f;

    scene.CreateObject("Touch Manager", managerObject).AddComponent<TouchManager>();

    // The player: feet at its origin, the capsule above them.
    engine::SceneObject& playerObject = scene.CreateObject(kPlayerObjectName);
    playerObject.SetTag("Player");
    const int playerLayer = engine::Layers::NameToLayer(kPlayerLayerName);
    // A negative number means the layer name is unknown. The object then keeps the layer it has,
    // and the ground mask below falls back to all layers instead of shifting by a negative count.
    if (playerLayer >= 0) playerObject.SetLayer(playerLayer);
    engine::CharacterController& controller = playerObject.AddComponent<engine::CharacterController>();
    controller.radius = kCapsuleRadius;
    controller.height = kCapsuleHeight;
    // Half of 1.8 is 0.9, so the capsule reaches from 0 to 1.8 above the origin, and the eye at
    // 1.62 lies 0.18 below its top.
    controller.center = {0, kCapsuleHeight * 0.5f, 0};
    controller.stepOffset = 0.3f;
    controller.navigation = engine::NavigationRole::Ignored;

    Player& player = playerObject.AddComponent<Player>();
    player.id = "Player";
    player.isPlayer = true;
    playerObject.AddComponent<PlayerSpawnPlacer>();
    // The desktop pointer rule, before the controllers that ask it.
    DesktopCursorRule& cursorRule = AddDisabled<DesktopCursorRule>(playerObject);
    cursorRule.player = &player;

    // Ground is everything but the player's own capsule.
    const engine::LayerMask ground = playerLayer >= 0 ? ~(1u << playerLayer) : engine::AllLayers;

    // Gathers the desktop components in the order they are built: cursor rule, input, walk, look.
    // Each is added disabled, so one left out of this list would stay unknown to the manager.
    std::vector<engine::Ref<engine::Component>> desktop;
    desktop.push_back(&cursorRule);
    DesktopPlayerInputManager& desktopInput = AddDisabled<DesktopPlayerInputManager>(playerObject);
    desktopInput.player = &player;
    desktop.push_back(&desktopInput);
    MobilePlayerInputManager& mobileInput = playerObject.AddComponent<MobilePlayerInputManager>();
    mobileInput.player = &player;
    mobileInput.movementInputMultiplier = kTouchJoystickMultiplier;
    mobileInput.SetEnabled(touch);
    player.desktopPlayerInputManager = &desktopInput;
    player.mobilePlayerInputManager = &mobileInput;

    DesktopPlayerMovementController& desktopMove = AddDisabled<DesktopPlayerMovementController>(playerObject);
    MobilePlayerMovementController& mobileMove = playerObject.AddComponent<MobilePlayerMovementController>();
    mobileMove.SetEnabled(touch);
    // Both walkers drive the same capsule with the same ground mask and jump; the speeds differ
    // and are set after the loop. The casts give the two pointers one base type, which the braced
    // list needs.
    for (PlayerMovementController* move : {static_cast<PlayerMovementController*>(&desktopMove),
                                           static_cast<PlayerMovementController*>(&mobileMove)}) {
        move->player = &player;
        move->characterController = &controller;
        move->groundLayer = ground;
        move->groundCheckRadius = 0.3f;
        move->jumpHeight = kJumpHeight;
    }
    desktopMove.movementSpeed = kDesktopWalkSpeed;
    mobileMove.movementSpeed = kTouchWalkSpeed;
    desktop.push_back(&desktopMove);

    // The joystick body the camera director follows is the player itself; its own walk stays off (the
    // first-person controller walks this body, with collisions).
    PlayerController& body = playerObject.AddComponent<PlayerController>();
    (void)body;
    playerObject.AddComponent<PlayerCollision>();
    AddDisabled<PlayerMovement>(playerObject).useCameraDirectionAsForward = true;
    engine::SceneObject& bodyObject = scene.CreateObject("Player Body", &playerObject);
    bodyObject.AddComponent<engine::Animator>();
    bodyObject.AddComponent<PlayerAnimator>();

    // The eye: the default virtual camera, pitched by the camera controllers.
    engine::SceneObject& eye = scene.CreateObject("Player Camera", &playerObject);
    // Relative to the player object, so the eye is carried along when the body moves or turns.
    eye.GetTransform().SetLocalPosition({0, kEyeHeight, 0});
    VirtualCamera& firstPerson = eye.AddComponent<VirtualCamera>();
    firstPerson.priority = 10;
    firstPerson.fieldOfView = SettingsKeys::kDefaultFieldOfView;
    firstPerson.blendInTime = 0.8f;
    director.defaultVirtualCamera = &firstPerson;

    DesktopPlayerCameraController& desktopLook = AddDisabled<DesktopPlayerCameraController>(eye);
    desktopLook.mouseSensitivity = SettingsKeys::kDefaultMouseSensitivity;
    MobilePlayerCameraController& mobileLook = eye.AddComponent<MobilePlayerCameraController>();
    mobileLook.mouseSensitivity = kTouchLookSensitivity;
    mobileLook.SetEnabled(touch);
    // The look controllers sit on the eye and reach the body through this pointer, since pitch
    // belongs to the eye alone and must not tilt the capsule.
    for (PlayerCameraController* look : {static_cast<PlayerCameraController*>(&desktopLook),
                                         static_cast<PlayerCameraController*>(&mobileLook)}) {
        look->player = &player;
        look->playerBody = &playerObject;
    }
    desktop.push_back(&desktopLook);

    // The saved field of view and mouse sensitivity, from the start.
    PlayerViewSettings& view = eye.AddComponent<PlayerViewSettings>();
    view.viewCamera = &firstPerson;
    view.desktopLook = &desktopLook;

    engine::SceneObject& forwardPoint = scene.CreateObject("Camera Forward Point", &eye);
    // A child of the eye, so the point follows the pitch as well. With a level view it is 1.37
    // above the feet and 0.9 ahead.
    forwardPoint.GetTransform().SetLocalPosition({0, -0.25f, 0.9f});
    player.cameraForwardPoint = &forwardPoint;

    // Hands: aiming and using, carrying, and working on a carried pack. A carried object rides low and
    // ahead of the eye, clear of the capsule, so the aim over it stays free.
    player.PlayerInterarctionManager = &playerObject.AddComponent<PlayerInterarctionManager>();
    player.PlayerObjectHoldManager = &playerObject.AddComponent<PlayerObjectHoldManager>();
    player.PlayerProductsPackManager = &playerObject.AddComponent<PlayerProductsPackManager>();
    BuildPlayerFurnitureManagers(playerObject, player);
    engine::SceneObject& holdPoint = scene.CreateObject("Default Hold Point", &eye);
    // With a level view this is 1.62 - 0.52 = 1.10 above the feet. At 0.8 ahead it is 0.48 beyond
    // the capsule's radius of 0.32.
    holdPoint.GetTransform().SetLocalPosition(kHoldPoint);
    holdPoint.AddComponent<ObjectHoldPoint>().id = "DefaultHoldPoint";

    // Without a manager the desktop components are handed to nobody and stay disabled as they were
    // built.
    if (gameManager)
        for (auto& component : desktop) gameManager->desktopBehaviours.push_back(component);
}

}  // namespace game
