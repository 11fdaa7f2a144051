/*
 * Static access to the frame timing held by the current engine. Each call reads or writes the
 * TimeState of Engine::Current(), so nothing is stored here and an engine must exist.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() {
    return Engine::Current().GetTime().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().GetTime().unscaledDeltaTime;
}
double Time::GameTime() {
    return Engine::Current().GetTime().gameTime;
}
double Time::UnscaledGameTime() {
    return Engine::Current().GetTime().unscaledGameTime;
}
double Time::RealtimeSinceStartup() {
    return Engine::Current().GetTime().realtime;
}
float Time::TimeScale() {
    return Engine::Current().GetTime().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which stops scaled time instead of running it backwards.
    Engine::Current().GetTime().timeScale = scale < 0 ? 0 : scale;
}
float Time::FixedDeltaTime() {
    return Engine::Current().GetTime().fixedDeltaTime;
}
std::int64_t Time::FrameCount() {
    return Engine::Current().GetTime().frameCount;
}

}  // namespace engine
