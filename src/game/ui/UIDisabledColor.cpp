/*
 * Recolours the text and image on one object through two events. OnCreate puts the colours found
 * at that moment into the enable handlers, and SetState raises the event that runs the matching
 * set.
 */
#include "game/ui/UIDisabledColor.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game {

void UIDisabledColor::OnCreate() {
    if (engine::ui::Text* text = Owner().Get<engine::ui::Text>()) {
        const engine::Color original = text->color;
        engine::Ref<engine::ui::Text> ref(text);
        OnEnabled.Subscribe([ref, original] {
            if (engine::ui::Text* t = ref.Get()) t->color = original;
        });
        // disabledColor is read through this when the event fires, so a colour set after creation
        // is used from the next disable on.
        OnDisabled.Subscribe([ref, this] {
            if (engine::ui::Text* t = ref.Get()) t->color = disabledColor;
        });
    }
    if (engine::ui::Image* image = Owner().Get<engine::ui::Image>()) {
        const engine::Color original = image->color;
        engine::Ref<engine::ui::Image> ref(image);
        OnEnabled.Subscribe([ref, original] {
            if (engine::ui::Image* i = ref.Get()) i->color = original;
        });
        OnDisabled.Subscribe([ref, this] {
            if (engine::ui::Image* i = ref.Get()) i->color = disabledColor;
        });
    }
}

void UIDisabledColor::SetState(bool enabled) {
    if (enabled)
        OnEnabled.Raise();
    else
        OnDisabled.Raise();
}

}  // namespace game
