#pragma once
// Placeholder for the tween engine's contract until its implementation lands.
#include <cstddef>

namespace engine {
class TweenManager {
public:
    void Advance(float, float) {}
    void KillAll(bool = false) {}
    int Kill(const void*, bool = false) { return 0; }
    std::size_t ActiveCount() const { return 0; }
};
}  // namespace engine
