#pragma once

namespace engine {

class Scene;

// A subsystem the frame drives (physics, navigation, animation, tweens, input, renderer, audio...).
// Services are added by whoever assembles the engine: the app adds windowed ones, tests add what
// they need, and a service's own look-up (Tweens(), Prefs(), Haptics::Ensure...) adds it on first use.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual const char* ServiceName() const = 0;
    virtual void PollEvents() {}                                 // 1: platform events
    virtual void FixedStep(float /*fixedDelta*/) {}              // 2: one 50 Hz step (physics, then triggers)
    virtual void Advance(float /*dt*/, float /*unscaledDt*/) {}  // 5: navigation, animation
    virtual void AdvanceMotion(float /*dt*/, float /*unscaledDt*/) {}  // 5, after those: tweens
    virtual void LateAdvance(float /*dt*/, float /*unscaledDt*/) {}    // 5, after tweens: camera rig
    virtual void Render() {}                                           // 7: windowed only
    virtual void EndFrame() {}  // after 9: input edges are cleared here
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
