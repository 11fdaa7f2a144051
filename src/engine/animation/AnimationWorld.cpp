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
    const auto rigs = _rigs;  // a rig's pose may switch another off
    for (CharacterRig* rig : rigs)
        if (std::find(_rigs.begin(), _rigs.end(), rig) != _rigs.end())
            Engine::SafeCall(*rig, "Advance", [&] { rig->Advance(dt); });
}

void AnimationWorld::Add(CharacterRig& rig) {
    if (std::find(_rigs.begin(), _rigs.end(), &rig) == _rigs.end()) _rigs.push_back(&rig);
}

void AnimationWorld::Remove(CharacterRig& rig) {
    std::erase(_rigs, &rig);
}

}  // namespace engine
