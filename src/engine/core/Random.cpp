/*
 * Draws numbers and points from one Mersenne Twister and maps its raw 32-bit output to ranges by
 * hand. Each draw advances the shared sequence, so adding, removing or reordering calls changes
 * every later result for the same seed. The static Random methods forward to the current engine's
 * source.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

void RandomSource::Seed(std::uint64_t seed) {
    // Folds the high half into the low one, as the generator takes 32 bits. Different seeds can
    // therefore meet: 1 and 0x100000000 start the same sequence.
    _engine.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

std::uint32_t RandomSource::NextBits() {
    return static_cast<std::uint32_t>(_engine());
}

float RandomSource::Value() {
    // Divides by 2^32 - 1 in double, so the largest draw gives exactly 1.
    return static_cast<float>(NextBits() / 4294967295.0);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomSource::Range(int min, int maxExclusive) {
    // An empty range consumes no draw.
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the span of two ints can exceed an int. For Range(1, 7) the span
    // is 6, and a draw of 0x80000000 gives r = 3, so the result is 4.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the draw unbiased enough for gameplay and portable.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

// Retries points from the enclosing cube until one falls inside, which keeps them uniform but
// makes the number of draws vary.
Vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        const float len = glm::length(p);
        // Rejects points too close to the centre to be normalised reliably.
        if (len > 1e-4f) return p / len;
    }
}

Vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

RandomSource& Random::Source() {
    return Engine::Current().GetRandom();
}
float Random::Value() {
    return Source().Value();
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
int Random::Range(int min, int maxExclusive) {
    return Source().Range(min, maxExclusive);
}
Vec3 Random::InsideUnitSphere() {
    return Source().InsideUnitSphere();
}
Vec3 Random::OnUnitSphere() {
    return Source().OnUnitSphere();
}
Vec2 Random::InsideUnitCircle() {
    return Source().InsideUnitCircle();
}

}  // namespace engine
