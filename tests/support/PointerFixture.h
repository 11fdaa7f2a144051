#pragma once
// A headless engine with the input service on a 1920x1080 screen, and the mouse as a player uses it.
#include <memory>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace testing_support {

class PointerTest : public EngineTest {
public:
    PointerTest() {
        input = &E().AddService(std::make_unique<engine::InputSystem>());
        input->SetScreenSize(1920, 1080);
    }

    // Each takes effect at the next frame; a press and a release run that frame.
    void MoveMouse(engine::Vec2 screen) { input->QueueMouseMotion({0, 0}, screen); }
    void Press(engine::Vec2 screen) {
        MoveMouse(screen);
        input->QueueMouseButton(engine::MouseButton::Left, true);
        Frames(1);
    }
    void Release(engine::Vec2 screen) {
        MoveMouse(screen);
        input->QueueMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    void Click(engine::Vec2 screen) {
        Press(screen);
        Release(screen);
    }

    engine::InputSystem* input = nullptr;
};

}  // namespace testing_support
