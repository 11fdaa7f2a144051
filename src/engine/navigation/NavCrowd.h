#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct NavMeshData;

struct NavAgentParams {
    float radius = 0.35f;
    float height = 1.8f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    int priority = 50;  // lower keeps right of way
    std::uint32_t areaMask = 0xFFFFu;
};

// The agents that walk the mesh: path corridors, steering, local avoidance and collision between
// agents, built from Detour's crowd parts. Unlike dtCrowd it honours priorities: an agent neither
// steers around nor is pushed by agents whose priority number is higher than its own, and when the
// numbers differ the one with the higher number gives way alone. Whatever the numbers, an agent
// standing still is walked around and never pushed by one that walks. Engine-internal.
class NavCrowd {
public:
    struct State {
        Vec3 position{0};
        Vec3 velocity{0};
        Vec3 desiredVelocity{0};
        Vec3 destination{0};
        // Along the path to its end as far as it is known (the next corners, then straight on),
        // plus the gap from a partial path's end to the destination; as of the last update.
        float distanceToTarget = 0;
        // Within this of its destination it halts: its stopping distance, or what the destination asked.
        float haltDistance = 0;
        bool onMesh = false;
        bool hasTarget = false;
        bool pathPending = false;
        bool stopped = false;
    };

    NavCrowd(NavMeshData& data, int maxAgents);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // -1 when the crowd is full.
    int Add(const Vec3& position, const NavAgentParams& params);
    void Remove(int id);
    void SetParams(int id, const NavAgentParams& params);
    // False when no mesh lies near the point. With stopWithin at 0 or more the agent halts within
    // that distance of this destination instead of its stopping distance.
    bool SetDestination(int id, const Vec3& destination, float stopWithin = -1);
    void ResetPath(int id);
    void SetStopped(int id, bool stopped);
    // Puts the agent at the nearest mesh point; false when there is none near.
    bool Warp(int id, const Vec3& position);
    // Moves along the mesh surface by the offset, without avoidance.
    void Move(int id, const Vec3& offset);

    void Update(float dt);
    // The mesh changed under the agents (obstacles carved): corridors are checked on the next update.
    void MeshChanged();

    const State& GetState(int id) const;
    float RemainingDistance(int id);
    bool HasPath(int id) const;
    // Whether the path found ends at the destination rather than at the nearest reachable point.
    bool PathReachesDestination(int id) const;
    std::size_t Count() const;
    // Agents beyond the capacity are not added; places are made as they are needed.
    void SetCapacity(int maxAgents);
    int Capacity() const;

    struct Agent;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
