#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// Named animation parameters of one character, read by whatever poses it (a CharacterRig).
// Parameters are declared first; writing one that is not declared logs a warning (once per name)
// and changes nothing. A trigger stays set until something consumes it or it is reset.
class Animator : public Component {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0;  // ints and bools are stored as floats; a set trigger is 1
    };

    float speed = 1.0f;  // playback rate of whatever reads it

    // Declares a parameter; declaring an existing name again keeps its value.
    void AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0);
    bool HasParameter(std::string_view name) const;
    const std::vector<Parameter>& Parameters() const { return _parameters; }

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    // Clears a set trigger and says whether it was set.
    bool ConsumeTrigger(std::string_view name);

private:
    Parameter* Find(std::string_view name, AnimatorParameterType type, bool warn);
    const Parameter* Find(std::string_view name) const;

    std::vector<Parameter> _parameters;
    std::vector<std::string> _warned;
};

}  // namespace engine
