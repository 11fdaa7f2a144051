#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace game {

class AnimatorHandler;

enum class AnimatorVariableTypes { _float = 0, _integer = 1, _boolean = 2, _trigger = 3 };

// One write of one animation parameter; a smoothed one lives until it reaches its value or the next
// write of the same parameter finishes it.
class AnimatorVariableHandling {
public:
    AnimatorHandler* animatorHandler = nullptr;
    bool isActive = false;
    std::string Key;
    int handlingNo = 0;
    AnimatorVariableTypes type = AnimatorVariableTypes::_float;

    void Initialize(AnimatorHandler& owner, int number, const std::string& key,
                    AnimatorVariableTypes variableType);
    void Initialize(AnimatorHandler& owner, int number, const std::string& key, float value,
                    float smoothSpeed);
    void Initialize(AnimatorHandler& owner, int number, const std::string& key, int value, float smoothSpeed);
    void Initialize(AnimatorHandler& owner, int number, const std::string& key, bool value);
    void Finished();
};

// The one way behaviours write a character's animation parameters. Each write first finishes the
// live handlings of the same parameter, so the last write wins and a smoothing in progress stops
// where it is.
class AnimatorHandler : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // found on the object or below it when empty
    int lastHandlingNo = 0;
    std::vector<std::shared_ptr<AnimatorVariableHandling>> currentHandlingAnimatorVariables;

    engine::Animator* GetAnimator() const { return animator.Get(); }

    void SetFloatVariable(const std::string& key, float value, float smoothSpeed);
    void SetIntegerVariable(const std::string& key, int value, float smoothSpeed);
    void SetBooleanVariable(const std::string& key, bool value);
    void SetTriggerVariable(const std::string& key);
    void FinishAllHandlingsWhichHaveTargetKey(const std::string& key);
    void AHandlingFinished(const AnimatorVariableHandling& handling);

    void OnCreate() override;

private:
    friend class AnimatorVariableHandling;
    std::shared_ptr<AnimatorVariableHandling> NewHandling();
    void StartSmoothing(const std::shared_ptr<AnimatorVariableHandling>& handling, float target,
                        float smoothSpeed, bool integer);
    engine::Routine Smooth(std::shared_ptr<AnimatorVariableHandling> handling, float target,
                           float smoothSpeed, bool integer);
    std::shared_ptr<AnimatorVariableHandling> _creating;
};

}  // namespace game
