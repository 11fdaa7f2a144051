#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// A label that names keys: its pattern's "{Action}" marks (such as "{Interact}") become that action's
// keys from the action map, again whenever a binding changes.
class BindingHintText : public engine::Component {
public:
    std::string pattern;

    // The pattern with every mark replaced; an unknown action's mark stays as written.
    static std::string Fill(const std::string& pattern);

    void OnEnable() override;
    void Update() override;

private:
    void Show();
    unsigned _shownGeneration = ~0u;
};

}  // namespace game
