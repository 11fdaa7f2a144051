/*
 * Feeds the animator a smoothed speed between 0 and 1, worked out from the change in position
 * between steps, so it needs no word from the code that moves the body.
 */
#include "game/player/PlayerAnimator.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/player/PlayerController.h"

namespace game {

PlayerAnimator* PlayerAnimator::Initialize(PlayerController* controller) {
    _playerController = controller;
    _animator = Get<engine::Animator>();
    // The parameter is added when the animator lacks it, so that Step has something to write to.
    if (engine::Animator* animator = _animator.Get())
        if (!animator->HasParameter(AnimatorParameterKey::Speed))
            animator->AddParameter(AnimatorParameterKey::Speed, engine::AnimatorParameterType::Float);
    return this;
}

void PlayerAnimator::Update() {
    Step(engine::Time::DeltaTime());
}

void PlayerAnimator::Step(float dt) {
    const engine::Vec3 position = GetTransform().Position();
    // A move of 0.05 units gives a target of 0.5; 0.1 or more gives 1.
    const float target = std::min(glm::length(position - _lastPosition) * 10.0f, 1.0f);
    // At dt 0.02 a fifth of the gap is closed; from 0.1 on, the whole gap.
    _blendTreeSpeed += (target - _blendTreeSpeed) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
    if (engine::Animator* animator = _animator.Get())
        animator->SetFloat(AnimatorParameterKey::Speed, _blendTreeSpeed);
    _lastPosition = position;
}

}  // namespace game
