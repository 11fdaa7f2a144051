#pragma once
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class CharacterRig;

// Advances every enabled CharacterRig once per frame (frame step 5), after the navigation crowd has
// moved the characters.
class AnimationWorld : public EngineService {
public:
    static AnimationWorld* Current();
    const char* ServiceName() const override { return "Animation"; }
    void Advance(float dt, float unscaledDt) override;

    void Add(CharacterRig& rig);
    void Remove(CharacterRig& rig);
    std::size_t RigCount() const { return _rigs.size() - _holes; }

private:
    std::vector<CharacterRig*> _rigs;
    std::size_t _holes = 0;
    bool _advancing = false;
};

}  // namespace engine
