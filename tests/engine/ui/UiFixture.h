#pragma once
// A headless engine with input and the UI service, a 1920x1080 screen and small builders for UI trees.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/PointerFixture.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;

class UiTest : public testing_support::PointerTest {
public:
    UiTest() {
        ui = &UiSystem::Ensure(E());
        E().Scenes().Register("UI Test", [](Scene&) {});
        E().LoadSceneNow("UI Test");
    }

    SceneObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& o = E().CreateObject(name);
        o.AddComponent<RectTransform>();
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A child placed by its centre, relative to the parent's centre.
    SceneObject& MakeBox(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        SceneObject& o = E().CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, center, size);
        o.AddComponent<Image>();
        return o;
    }
    Button& MakeButton(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        SceneObject& o = MakeBox(parent, name, center, size);
        return o.AddComponent<Button>();
    }

    // The screen point of a canvas-space point (the canvas centre is the screen centre; scale 1 at 1080p).
    static Vec2 Screen(Vec2 canvasPoint) { return Vec2(960, 540) + canvasPoint; }

    UiSystem* ui = nullptr;
};

}  // namespace ui_test
