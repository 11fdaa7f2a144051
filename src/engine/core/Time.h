#pragma once
#include <cstdint>

namespace engine {

// Frame timing of the running engine. Game time and the frame time are scaled by the time scale.
class Time {
public:
    static float DeltaTime();  // scaled frame time, seconds
    static float UnscaledDeltaTime();
    static double GameTime();  // scaled seconds since start-up
    static double UnscaledGameTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();  // 0.02: physics runs at 50 Hz
    static std::int64_t FrameCount();
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double gameTime = 0;
    double unscaledGameTime = 0;
    double realtime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
    double fixedAccumulator = 0;
};

}  // namespace engine
