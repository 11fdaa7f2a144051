/*
 * Turns a pattern with key marks into label text and writes it again when the action map's
 * generation number changes. OnEnable and Update both draw through Show, which records the
 * generation it drew, so a frame without a change costs one comparison.
 */
#include "game/player/BindingHintText.h"

#include "engine/core/SceneObject.h"
#include "engine/input/ActionMap.h"
#include "engine/ui/Text.h"
#include "game/core/InputBindings.h"

namespace game {

std::string BindingHintText::Fill(const std::string& pattern) {
    engine::ActionMap* map = InputBindings::Map();
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close = open == std::string::npos ? open : pattern.find('}', open);
        // An opening brace without a closing one ends the scan, and the rest is copied as written.
        if (close == std::string::npos) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, open - at);
        // In "Press {Interact}" the braces are at 6 and 15: the action is the 8 characters from 7,
        // and the scan goes on at 16.
        const std::string action = pattern.substr(open + 1, close - open - 1);
        out += map && map->Find(action) ? InputBindings::KeyLabel(action)
                                        : pattern.substr(open, close - open + 1);
        at = close + 1;
    }
    return out;
}

void BindingHintText::OnEnable() {
    Show();
}

void BindingHintText::Update() {
    engine::ActionMap* map = InputBindings::Map();
    if (map && map->Generation() != _shownGeneration) Show();
}

void BindingHintText::Show() {
    if (engine::ActionMap* map = InputBindings::Map()) _shownGeneration = map->Generation();
    if (engine::ui::Text* text = Owner().Get<engine::ui::Text>()) text->text = Fill(pattern);
}

}  // namespace game
