/*
 * Turns free positions into points on the navigation mesh, by random search around a centre or by
 * the nearest point to a given position. The SamplePosition members of MyExtensions are defined
 * here too.
 */
#include "game/core/NavmeshExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/core/MyExtensions.h"

namespace game {

bool NavmeshExtensions::RandomPoint(const engine::Vec3& center, float range, engine::Vec3& result) {
    for (int i = 0; i < 30; ++i) {
        // Each try draws a new point, and the 1.0 search distance means a hit can lie slightly
        // outside the sphere.
        const engine::Vec3 randomPoint = center + engine::Random::InsideUnitSphere() * range;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(randomPoint, hit, 1.0f, engine::NavAllAreas)) {
            result = hit.position;
            return true;
        }
    }
    result = engine::Vec3(0);
    return false;
}

engine::Vec3 MyExtensions::SamplePosition(const engine::Vec3& position) {
    return SamplePosition(position, engine::NavAllAreas);
}

engine::Vec3 MyExtensions::SamplePosition(const engine::Vec3& position, std::uint32_t areaMask) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(position, hit, 2.0f, areaMask)) return hit.position;
    engine::Log::Warning("UnReachable Position Created On NavMesh");
    // The caller gets its own position back, so only the warning tells a miss from a hit.
    return position;
}

}  // namespace game
