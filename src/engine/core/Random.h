#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

// The game's one seeded source of randomness: a seed and a script reproduce a run.
// The mappings from raw bits are our own so results do not depend on the standard library.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextBits();
    float Value();                         // [0, 1]
    float Range(float min, float max);     // inclusive of both ends
    int Range(int min, int maxExclusive);  // min when the range is empty
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();

private:
    std::mt19937 _engine;
};

// Static access to the running engine's source.
class Random {
public:
    static float Value();
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Vec2 InsideUnitCircle();
    static RandomSource& Source();
};

}  // namespace engine
