#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace game {

namespace art {
class Painter;
}  // namespace art

class ToggleButton;

// Builders for the game's screens, in the look of UiTheme: every screen and panel is assembled from
// these, so buttons press, panels dim what is behind and labels read the same everywhere.
namespace kit {

// A handler that calls `method` on `target` while the target lives and does nothing after: widgets
// can outlive the screen component they report to.
template <class T, class... Args>
std::function<void(Args...)> CallOn(T& target, void (T::*method)(Args...)) {
    return [ref = engine::Ref<T>(target), method](Args... args) {
        if (T* live = ref.Get()) (live->*method)(args...);
    };
}

// A screen canvas that scales with the window (1920x1080 reference).
engine::SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);
// An empty UI object filling its parent.
engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name);
// The root of a screen or panel: fills its parent, named in the state dump, starts shown or hidden.
engine::SceneObject& Panel(engine::SceneObject& parent, const std::string& name, UIPanel::Kind kind,
                           bool shown, bool freesCursor);
// Places an object: anchor and pivot at the same point of the parent, at a distance, with a size.
engine::ui::RectTransform& Place(engine::SceneObject& object, engine::Vec2 anchor, engine::Vec2 position,
                                 engine::Vec2 size);

// A rounded box (radius in units; a negative radius makes a pill or circle).
engine::ui::Image& Box(engine::SceneObject& parent, const std::string& name, const engine::Color& color,
                       float radius);
// A soft shadow under a box of the same size, a little lower.
engine::ui::Image& Shadow(engine::SceneObject& parent, const std::string& name, float radius, float softness,
                          engine::Vec2 offset);
// A panel card: shadow, then a paper-coloured rounded box; returns the card.
engine::SceneObject& Card(engine::SceneObject& parent, const std::string& name, engine::Vec2 size,
                          const engine::Color& color);
// A full-screen dimming layer that takes the pointer (nothing behind it can be pressed).
engine::ui::Image& Dim(engine::SceneObject& parent);

engine::ui::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                        float size, const engine::Color& color, engine::ui::TextAnchor alignment,
                        bool bold = false);

enum class ButtonStyle { Primary, Secondary, Accent, Danger, Round, Ghost };
// A button with a label, press and hover tints and the press feedback; onClick runs on click.
engine::ui::Button& MakeButton(engine::SceneObject& parent, const std::string& name, const std::string& label,
                               ButtonStyle style, std::function<void()> onClick);
// The button's label, when it has one.
engine::ui::Text* ButtonLabel(engine::SceneObject& button);

// A switch: track picture by state, sliding knob; onChange receives the new value.
ToggleButton& MakeToggle(engine::SceneObject& parent, const std::string& name,
                         std::function<void(bool)> onChange);
// A horizontal slider in a rounded track; onChange receives the value.
engine::ui::Slider& MakeSlider(engine::SceneObject& parent, const std::string& name, float minValue,
                               float maxValue, std::function<void(float)> onChange);

// A picture painted once at `size` pixels square and cached under its name.
engine::ui::Sprite CachedPicture(const std::string& name, int size,
                                 const std::function<void(art::Painter&)>& paint);
// Pictures made from the game's own shapes, cached by name.
engine::ui::Sprite SolidSprite(const std::string& name, const engine::Color& color, bool pill);
engine::ui::Sprite StarSprite();
engine::ui::Sprite BurgerSprite();
engine::ui::Sprite FriesSprite();
engine::ui::Sprite ShineSprite();

}  // namespace kit
}  // namespace game
