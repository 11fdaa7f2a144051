/*
 * Builds the room the player tests run in and offers the calls they use to drive it. Boot has to
 * come first: it sets up physics and the player's registration, loads a small scene for either
 * control scheme and fills input and player. After that a test queues input, steps frames and
 * reads state through the lookup helpers.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/GameBoot.h"
#include "game/content/GameScene.h"
#include "game/content/PlayerRegistration.h"
#include "game/core/GameManager.h"
#include "game/player/DesktopPlayerInputManager.h"
#include "game/player/MobilePlayerInputManager.h"
#include "game/player/MovementJoystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/TouchManager.h"
#include "game/ui/CameraManager.h"
#include "kit/TestJoystick.h"
#include "support/EngineFixture.h"

namespace player_tests {

// The game scene's player and camera director, as the game builds them, on a floor with one wall.
class PlayerWorld : public testing_support::EngineTest {
protected:
    // Order matters: physics and the player's registration come before the scene is loaded,
    // because loading creates the colliders and the player. The touch flag goes both into the
    // options and onto the game manager, and the two must agree.
    void Boot(bool touch) {
        game::GameManager::isTemporaryInstance = false;
        E().AddService(std::make_unique<engine::PhysicsWorld>());
        game::GameOptions options;
        options.touch = touch;
        game::RegisterPlayer(E(), options);
        input = E().Service<engine::InputSystem>();
        E().Scenes().Register("Player Test", [touch](engine::Scene& scene) {
            engine::SceneObject& root = scene.CreateObject(game::kGameManagerObjectName);
            root.AddComponent<game::GameManager>().isMobile = touch;
            engine::SceneObject& floor = scene.CreateObject("Floor");
            // Centred half a unit down with a height of 1, so the floor's top is at y = 0.
            floor.GetTransform().SetPosition({0, -0.5f, 0});
            floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
            engine::SceneObject& wall = scene.CreateObject("Wall");
            wall.GetTransform().SetPosition({0, 1.5f, 6});
            wall.AddComponent<engine::BoxCollider>().size = {40, 3, 1};
            game::BuildPlayer(scene);
            // No gameplay screen here: a joystick set by code stands in for its widget.
            if (touch) scene.CreateObject("Test Joystick").AddComponent<testkit::TestJoystick>();
        });
        E().LoadSceneNow("Player Test");
        player = E().FindFirst<game::Player>();
        ASSERT_NE(player, nullptr);
        Frames(3);  // first frames: the level manager, the camera target, the player settling on the floor
    }

    template <class T>
    T* On() {
        return player->Owner().FindInChildren<T>(true);
    }
    // Returns the one in use: both schemes' controllers are on the player, but the other is
    // disabled. Null if none is enabled.
    game::PlayerMovementController* Movement() {
        for (auto* c : player->Owner().FindAllInChildren<game::PlayerMovementController>(true))
            if (c->IsEnabled()) return c;
        return nullptr;
    }
    game::PlayerCameraController* Look() {
        for (auto* c : player->Owner().FindAllInChildren<game::PlayerCameraController>(true))
            if (c->IsEnabled()) return c;
        return nullptr;
    }
    engine::Vec3 Position() { return player->GetTransform().Position(); }
    // Leaves the release in the queue; it takes effect on the next frame.
    void Press(engine::KeyCode key) {
        input->QueueKey(key, true);
        Frames(1);
        input->QueueKey(key, false);
    }

    engine::InputSystem* input = nullptr;
    game::Player* player = nullptr;
};

}  // namespace player_tests
