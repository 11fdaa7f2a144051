#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshTypes.h"

namespace engine {

// A character that walks the navigation mesh. The crowd moves it once per frame and it writes its
// position (and, with updateRotation, its facing) to its transform; moving the transform from
// outside puts the agent there. While stopped it keeps its path but brakes to a halt.
//
// It comes to rest within stoppingDistance of its destination; with autoBraking it slows down on
// the last stretch so that it halts at about the destination itself, never beyond it.
class NavAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 360.0f;  // degrees per second while it turns to face its motion
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.35f;
    float height = 1.8f;
    float baseOffset = 0.0f;  // height of the object above the mesh
    // 0..99, lower keeps right of way: it neither steers around nor gets pushed by agents with a
    // higher number. Standing agents are walked around by everyone.
    int avoidancePriority = 50;
    std::uint32_t areaMask = NavAllAreas;
    bool updateRotation = true;
    // The progress watchdog: an agent that has a path and is not stopped, but got less than
    // minimumProgress closer to its target (along its path) within progressWindowSeconds, raises
    // OnNoProgress, and again for every further window without progress. A window of 0 or less
    // turns the watchdog off.
    float progressWindowSeconds = 8.0f;
    float minimumProgress = 0.5f;
    Event<const NavProgressStall&> OnNoProgress;
    // How often OnNoProgress was raised, for those who poll.
    int NoProgressCount() const { return _noProgressCount; }

    // False when there is no mesh near the destination. The second form halts within stopWithin of
    // this destination instead of stoppingDistance (0: on it exactly), for a walker that must get
    // nearer than its stopping distance; ResetPath or the next plain destination ends it.
    bool SetDestination(const Vec3& destination);
    bool SetDestination(const Vec3& destination, float stopWithin);
    Vec3 Destination() const;
    void ResetPath();
    bool IsStopped() const { return _stopped; }
    void SetIsStopped(bool stopped);
    bool HasPath() const;
    bool PathPending() const;
    // False while the path found ends short of the destination (it is not reachable from here).
    bool PathReachesDestination() const;
    // Along the path; 0 without one, infinite while the path is pending.
    float RemainingDistance() const;
    Vec3 Velocity() const;
    // Moves along the mesh surface, without avoidance.
    void Move(const Vec3& offset);
    bool Warp(const Vec3& position);
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    int _id = -1;
    bool _stopped = false;
    std::uint64_t _writtenVersion = ~std::uint64_t(0);
    bool _registered = false;
    // Asked for before the agent was on a mesh.
    bool _pendingDestination = false;
    float _pendingStopWithin = -1;
    Vec3 _destination{0};
    // Watchdog: the distance left and the target when the current window began.
    bool _watching = false;
    int _noProgressCount = 0;
    float _watchTime = 0;
    float _watchStartDistance = 0;
    Vec3 _watchTarget{0};
};

}  // namespace engine
