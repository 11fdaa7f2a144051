#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace game {

// Greys out the text label and the image of its object: SetState(false) paints them in disabledColor,
// SetState(true) gives them back the colours they had when the component was created.
class UIDisabledColor : public engine::Component {
public:
    engine::Color disabledColor{0.62f, 0.6f, 0.64f, 1.0f};
    engine::Event<> OnDisabled;
    engine::Event<> OnEnabled;

    void OnCreate() override;
    void SetState(bool enabled);
};

}  // namespace game
