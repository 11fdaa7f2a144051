#include "engine/animation/AnimationWorld.h"

#include <algorithm>

#include "engine/animation/CharacterRig.h"
#include "engine/core/Engine.h"

namespace engine {

AnimationWorld* AnimationWorld::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<AnimationWorld>() : nullptr;
}

void AnimationWorld::Advance(float dt, float /*unscaledDt*/) {
    // A rig's pose may switch others off (their slots empty until the walk is over) or on (they
    // join at the end and start next frame).
    _advancing = true;
    const std::size_t count = _rigs.size();
    for (std::size_t i = 0; i < count; ++i)
        if (CharacterRig* rig = _rigs[i]) Engine::SafeCall(*rig, "Advance", [&] { rig->Advance(dt); });
    _advancing = false;
    if (_holes > 0) {
        std::erase(_rigs, nullptr);
        _holes = 0;
    }
}

void AnimationWorld::Add(CharacterRig& rig) {
    if (std::find(_rigs.begin(), _rigs.end(), &rig) == _rigs.end()) _rigs.push_back(&rig);
}

void AnimationWorld::Remove(CharacterRig& rig) {
    if (!_advancing) {
        std::erase(_rigs, &rig);
        return;
    }
    const auto at = std::find(_rigs.begin(), _rigs.end(), &rig);
    if (at == _rigs.end()) return;
    *at = nullptr;
    ++_holes;
}

}  // namespace engine
