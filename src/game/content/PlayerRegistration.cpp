/*
 * Sets up what the player needs from the engine and lets automation scripts act as the person at
 * the controls. Scripted keys and mouse moves are injected as input events, whereas teleport and
 * aim change the player directly. Actions that need a frame to pass return a callback to run
 * afterwards instead of finishing at once. The dump functions read the player and camera state
 * back, rounded, so scripts can check the result.
 */
#include "game/content/PlayerRegistration.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/IconService.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Json.h"
#include "game/content/GameBoot.h"
#include "game/content/LevelDressingTemplates.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerSpawnPlacer.h"
#include "game/ui/CameraManager.h"
#include "game/ui/VirtualCamera.h"

namespace game {
namespace {

using engine::CommandOutcome;
using engine::Json;

// Rounds to three decimals, so 1.23456 becomes 1.235. The multiplication is done in double to keep
// float noise out of the dump.
Json VecJson(const engine::Vec3& v) {
    auto round = [](float f) { return std::round(f * 1000.0) / 1000.0; };
    return Json::array({round(v.x), round(v.y), round(v.z)});
}

// Brings any angle into the range above -180 up to and including 180: 270 becomes -90, -190
// becomes 170, and -180 becomes 180. After fmod the value lies within one turn of zero, so a
// single correction is enough.
float SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

Player* FindPlayer() {
    return engine::FindFirst<Player>();
}

// An enabled controller wins. If none is enabled the first one found is still returned, so aiming
// and the dump have a view to work from, and null means the player has no controller at all.
PlayerCameraController* FindCameraController(Player& player) {
    for (PlayerCameraController* c : player.Owner().FindAllInChildren<PlayerCameraController>(true))
        if (c->IsEnabled()) return c;
    return player.Owner().FindInChildren<PlayerCameraController>(true);
}

// Unlike the camera lookup there is no fallback to a disabled controller, so the dump reports
// "grounded" as false when no movement is enabled.
PlayerMovementController* FindMovementController(Player& player) {
    for (PlayerMovementController* c : player.Owner().FindAllInChildren<PlayerMovementController>(true))
        if (c->IsEnabled()) return c;
    return nullptr;
}

// The point of an object to look at: the middle of what is drawn or collides, else its position.
engine::Vec3 AimPoint(engine::SceneObject& object) {
    engine::Aabb bounds = engine::Aabb::Empty();
    for (engine::MeshRenderer* renderer : object.FindAllInChildren<engine::MeshRenderer>(false))
        bounds.Encapsulate(renderer->WorldBounds());
    // Colliders count only when nothing drawn gave any bounds, so a large trigger volume round a
    // visible object does not pull the aim away from it.
    if (bounds.IsEmpty()) {
        for (engine::Collider* collider : object.FindAllInChildren<engine::Collider>(false)) {
            const engine::Bounds b = collider->GetBounds();
            bounds.Encapsulate(b.min);
            bounds.Encapsulate(b.max);
        }
    }
    return bounds.IsEmpty() ? object.GetTransform().Position() : bounds.Center();
}

engine::InputEvent KeyEvent(engine::KeyCode key, bool down) {
    engine::InputEvent e;
    e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
    e.key = key;
    return e;
}

engine::InputEvent ButtonEvent(engine::MouseButton button, bool down) {
    engine::InputEvent e;
    e.kind = down ? engine::InputEvent::Kind::MouseDown : engine::InputEvent::Kind::MouseUp;
    e.button = button;
    return e;
}

// Driver input is injected, so that in a window it takes the path real input takes.
CommandOutcome KeyAction(const engine::ScriptCommand& command) {
    engine::InputSystem* input = engine::Input::System();
    if (!input) return CommandOutcome::Fail("no input service");
    // An unknown name is reported as a failed command before anything is injected, so no
    // half-finished key press is left behind.
    const auto key = engine::KeyCodeFromName(command.args.at(1));
    if (!key) return CommandOutcome::Fail("unknown key: " + command.args.at(1));
    const std::string& mode = command.args.at(0);
    if (mode == "down") {
        input->Inject(KeyEvent(*key, true));
    } else if (mode == "up") {
        input->Inject(KeyEvent(*key, false));
    } else {
        // Any mode other than "down" or "up" is a tap. The press goes in now and the release
        // follows after one frame, since both in the same frame would leave no frame with the key
        // held.
        input->Inject(KeyEvent(*key, true));
        // Held for exactly one frame, released before the next.
        return CommandOutcome::Frames(1, [input, k = *key] { input->Inject(KeyEvent(k, false)); });
    }
    return CommandOutcome::Done();
}

CommandOutcome MouseAction(const engine::ScriptCommand& command) {
    engine::InputSystem* input = engine::Input::System();
    if (!input) return CommandOutcome::Fail("no input service");
    const std::string& mode = command.args.at(0);
    if (mode == "move") {
        if (command.numbers.size() != 2) return CommandOutcome::Fail("needs DX and DY");
        // Script motion is in screen pixels with y down, as a person sees it; the input keeps y up.
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::MouseMotion;
        // The sign of y flips here, so a script move of 10 and 5, right and down, arrives as 10
        // and -5.
        e.delta = {static_cast<float>(command.numbers[0]), static_cast<float>(-command.numbers[1])};
        input->Inject(e);
        return CommandOutcome::Done();
    }
    // Only "right" selects the right button, and any other word means the left one. This is read
    // after the move case, which takes numbers and needs no button name.
    const engine::MouseButton button =
        command.args.at(1) == "right" ? engine::MouseButton::Right : engine::MouseButton::Left;
    if (mode == "down") {
        input->Inject(ButtonEvent(button, true));
    } else if (mode == "up") {
        input->Inject(ButtonEvent(button, false));
    } else {
        input->Inject(ButtonEvent(button, true));
        // A click works like a key tap, with the release held back for one frame.
        return CommandOutcome::Frames(1, [input, button] { input->Inject(ButtonEvent(button, false)); });
    }
    return CommandOutcome::Done();
}

CommandOutcome TeleportAction(const engine::ScriptCommand& command) {
    Player* player = FindPlayer();
    if (!player) return CommandOutcome::Fail("no player in the scene");
    if (command.numbers.size() != 3) return CommandOutcome::Fail("needs X, Y and Z");
    const engine::Vec3 position{static_cast<float>(command.numbers[0]),
                                static_cast<float>(command.numbers[1]),
                                static_cast<float>(command.numbers[2])};
    // The move goes through the spawn placer rather than the transform, so a teleport follows the
    // same placement steps as any other caller of PlaceAt.
    PlayerSpawnPlacer::PlaceAt(player->Owner(), position);
    return CommandOutcome::Done();
}

CommandOutcome AimNow(const engine::ScriptCommand& command) {
    Player* player = FindPlayer();
    if (!player) return CommandOutcome::Fail("no player in the scene");
    engine::Engine& engine = engine::Engine::Current();
    engine::SceneObject* target = engine.FindObject(command.args.at(0));
    if (!target) return CommandOutcome::Fail("no object named " + command.args.at(0));
    PlayerCameraController* cameraController = FindCameraController(*player);
    // Without a camera controller, a point 1.6 above the player's position stands in for the eye.
    const engine::Vec3 eye = cameraController ? cameraController->GetTransform().Position()
                                              : player->GetTransform().Position() + engine::Vec3(0, 1.6f, 0);
    const engine::Vec3 d = AimPoint(*target) - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // With the target at the eye there is no direction to take, so the command fails. A target
    // straight above passes, because only one of the two distances is near zero, and gives a pitch
    // of -90.
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f)
        return CommandOutcome::Fail("the player is at " + command.args.at(0));
    // Yaw is measured from +Z towards +X, so a target at equal x and z distances gives 45. Pitch
    // is negated because looking up is negative here: a target as far above as it is away gives
    // -45.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = -glm::degrees(std::atan2(d.y, flat));
    player->GetTransform().SetRotation(engine::math::Euler(0, yaw, 0));
    // The turn is split as in play: the body takes the yaw and the cameras take the pitch. Each
    // controller is set, not just the one the eye came from, so the view holds if another becomes
    // the enabled one.
    for (PlayerCameraController* c : player->Owner().FindAllInChildren<PlayerCameraController>(true)) {
        c->SetPitch(pitch);
        // The pitch is read back from the controller, so the transform matches the value it holds
        // even if SetPitch has adjusted the one passed in.
        c->GetTransform().SetLocalRotation(engine::math::Euler(c->Pitch(), 0, 0));
    }
    return CommandOutcome::Done();
}

CommandOutcome AimAction(const engine::ScriptCommand& command) {
    // Input written before the aim (a mouse move) still waits for the next frame; it turns the view
    // first, then the aim is taken, so each command holds in the order written.
    engine::InputSystem* input = engine::Input::System();
    if (!input || !input->HasPendingEvents()) return AimNow(command);
    // The command is copied because it is used a frame later.
    return CommandOutcome::Frames(1, [command] {
        const CommandOutcome outcome = AimNow(command);
        engine::Automation* automation = engine::Engine::Current().Service<engine::Automation>();
        // The outcome has already been returned by this time, so a failure such as a missing
        // target must be reported separately or it would go unnoticed.
        if (outcome.kind == CommandOutcome::Kind::Failed && automation)
            automation->ReportFailure(command, outcome.message);
    });
}

CommandOutcome ScreenshotAction(const engine::ScriptCommand& command) {
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!renderer) return CommandOutcome::Fail("screenshot needs a window; headless runs draw nothing");
    // The width is an optional second argument, and 0 is passed on when it is left out.
    const int width = command.args.size() > 1 ? std::stoi(command.args[1]) : 0;
    if (!renderer->SaveScreenshot(command.args.at(0), width))
        return CommandOutcome::Fail("could not write the screenshot " + command.args.at(0));
    return CommandOutcome::Done();
}

Json PlayerDump() {
    Player* player = FindPlayer();
    // With no player in the scene the section is null rather than an object with made-up values.
    if (!player) return nullptr;
    Json out;
    const engine::Transform& body = player->GetTransform();
    out["position"] = VecJson(body.Position());
    out["yaw"] = std::round(SignedAngle(body.EulerAngles().y) * 100.0) / 100.0;
    PlayerCameraController* camera = FindCameraController(*player);
    out["pitch"] = camera ? std::round(camera->Pitch() * 100.0) / 100.0 : 0.0;
    out["isCanMove"] = player->IsCanMove();
    PlayerMovementController* movement = FindMovementController(*player);
    out["grounded"] = movement ? movement->IsGrounded() : false;
    out["scheme"] = player->IsMobileScheme() ? "touch" : "desktop";
    out["cursorLocked"] = engine::Input::CursorLockState() == engine::CursorLockMode::Locked;
    return out;
}

// Each source may be missing by itself, so each part is filled in separately. "follow" appears
// only with a live camera, and "position", "rotation" and "blending" only with a brain, so readers
// must allow for absent keys.
Json CameraDump() {
    Json out;
    GameManager* manager = GameManager::ExistingInstance();
    CameraManager* cameras = manager ? manager->cameraManager.Get() : nullptr;
    engine::VirtualCamera* live = engine::VirtualCamera::Highest();
    out["live"] = live ? Json(live->Owner().Name()) : Json(nullptr);
    out["priority"] = live ? live->priority : 0;
    if (live) {
        out["follow"] = live->Follow() ? Json(live->Follow()->Owner().Name()) : Json(nullptr);
    }
    engine::CameraBrain* brain = cameras ? cameras->mainCameraBrain.Get() : nullptr;
    // The manager's own brain comes first, and the first enabled one is used when there is no
    // manager or it has none set. A scene without a game manager can therefore still report its
    // camera.
    if (!brain && !engine::CameraBrain::Enabled().empty()) brain = engine::CameraBrain::Enabled().front();
    if (brain) {
        out["position"] = VecJson(brain->GetTransform().Position());
        const engine::Vec3 e = brain->GetTransform().EulerAngles();
        out["rotation"] = VecJson({SignedAngle(e.x), SignedAngle(e.y), SignedAngle(e.z)});
        out["blending"] = brain->IsBlending();
    }
    out["isPlayerTargeted"] = cameras ? cameras->IsPlayerTargeted() : false;
    out["queuedShots"] = cameras ? cameras->QueuedShots() : 0;
    return out;
}

// These settings are the starting values for each camera made from the template. What it follows
// and looks at is not set here, so the code that creates one has to supply the target.
void RegisterTemplates(engine::Engine& engine) {
    engine.GetTemplates().Register(kTargetedVirtualCameraTemplate, [](engine::SceneObject& root) {
        root.SetName(kTargetedVirtualCameraTemplate);
        VirtualCamera& camera = root.AddComponent<VirtualCamera>();
        camera.priority = 10;
        camera.body = engine::VirtualCamera::Body::Follow;
        camera.aim = engine::VirtualCamera::Aim::LookAt;
        camera.followOffset = {0.0f, 1.8f, -2.6f};
        camera.lookAtOffset = {0.0f, 0.6f, 0.0f};
        camera.followDamping = 0.25f;
        camera.fieldOfView = 60.0f;
    });
}

void DefinePlayerLayer() {
    // A layer that already has this name is kept, so repeated registration does not use up a
    // second one.
    if (engine::Layers::NameToLayer(kPlayerLayerName) >= 0) return;
    // The search starts at 8 and takes the first unnamed layer, leaving lower numbers alone. If
    // all are named, a warning is logged and start-up goes on without a player layer.
    for (int layer = 8; layer < engine::Layers::Count; ++layer) {
        if (engine::Layers::LayerToName(layer).empty()) {
            engine::Layers::Define(layer, kPlayerLayerName);
            return;
        }
    }
    engine::Log::Warning("No free layer for the player");
}

}  // namespace

// Services already present are kept, but the touch setting is applied to the input system either
// way. Automation has to be installed before this call for its actions and dump sections to be
// added.
void RegisterPlayer(engine::Engine& engine, const GameOptions& options) {
    engine::InputSystem* input = engine.Service<engine::InputSystem>();
    if (!input) input = &engine.AddService(std::make_unique<engine::InputSystem>());
    input->SetMouseActsAsFinger(options.touch);
    if (!engine.Service<engine::CameraRig>()) engine.AddService(std::make_unique<engine::CameraRig>());
    if (!engine.Service<engine::IconService>()) engine.AddService(std::make_unique<engine::IconService>());

    DefinePlayerLayer();
    RegisterTemplates(engine);
    // The dressing comes before the icon requests because the product icons are made from these
    // templates.
    DressContentTemplates(engine);
    // Only a renderer draws icons; headless runs ask for none.
    if (engine.Service<engine::Renderer>()) RequestContentIcons(engine);

    engine::Automation* automation = engine.Service<engine::Automation>();
    // Leaving early is fine only because everything below belongs to automation, so player set-up
    // that is always needed must go above this line.
    if (!automation) return;
    automation->SetAction("key", KeyAction);
    automation->SetAction("mouse", MouseAction);
    automation->SetAction("teleport", TeleportAction);
    automation->SetAction("aim", AimAction);
    automation->SetAction("screenshot", ScreenshotAction);
    automation->AddDumpSection("player", PlayerDump);
    automation->AddDumpSection("camera", CameraDump);
}

}  // namespace game
