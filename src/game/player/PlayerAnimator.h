/*
 * Declares the component that PlayerController initializes and whose Update passes the frame time
 * to Step.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
}

namespace game {

class PlayerController;

// Drives the body's "Speed" blend from how far it moved each frame.
class PlayerAnimator : public engine::Component {
public:
    struct AnimatorParameterKey {
        static inline const std::string Speed = "Speed";
    };

    // Returns this component so that the caller can store it in the same expression.
    PlayerAnimator* Initialize(PlayerController* controller);
    float BlendTreeSpeed() const { return _blendTreeSpeed; }

    void Update() override;
    void Step(float dt);

private:
    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::Animator> _animator;
    engine::Vec3 _lastPosition{0};
    // Stays within 0..1, since each step covers at most the whole gap to a target in that range.
    float _blendTreeSpeed = 0;
};

}  // namespace game
