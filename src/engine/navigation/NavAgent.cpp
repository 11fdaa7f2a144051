/*
 * Forwards the agent's calls to the current world's crowd under _id, and keeps here what must
 * outlast a place in it: the destination, the stopped flag and a wish to walk made too early.
 * Without a crowd, setters remember what they can and getters give idle or pending answers.
 * Enabling hands the agent to the world; disabling takes it out and clears the id.
 */
#include "engine/navigation/NavAgent.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

namespace {
// Looked up afresh on each call, so no crowd pointer is held across a change of world. Null means
// the agent has no place in a crowd, and callers must handle it.
NavCrowd* CrowdOf(const NavAgent& agent, int id) {
    (void)agent;
    NavigationWorld* world = NavigationWorld::Current();
    return world && id >= 0 ? world->Crowd() : nullptr;
}
}  // namespace

bool NavAgent::SetDestination(const Vec3& destination) {
    // A negative value means no halt distance of its own, so stoppingDistance applies; 0 would
    // mean halting exactly there.
    return SetDestination(destination, -1.0f);
}

bool NavAgent::SetDestination(const Vec3& destination, float stopWithin) {
    _destination = destination;
    _pendingStopWithin = stopWithin;
    if (NavCrowd* crowd = CrowdOf(*this, _id)) {
        // Cleared even if the crowd then refuses, so an older wish cannot come back later.
        _pendingDestination = false;
        const bool ok = crowd->SetDestination(_id, destination, stopWithin);
        // The crowd moves the destination to the nearest mesh point; Destination() then reports
        // that point. After a refusal it reports the one asked for.
        if (ok) _destination = crowd->GetState(_id).destination;
        return ok;
    }
    // Not on a mesh yet: walks there once it is.
    _pendingDestination = true;
    return false;
}

Vec3 NavAgent::Destination() const {
    return _destination;
}

void NavAgent::ResetPath() {
    _pendingDestination = false;
    if (NavCrowd* crowd = CrowdOf(*this, _id)) crowd->ResetPath(_id);
}

void NavAgent::SetIsStopped(bool stopped) {
    _stopped = stopped;
    if (NavCrowd* crowd = CrowdOf(*this, _id)) crowd->SetStopped(_id, stopped);
}

bool NavAgent::HasPath() const {
    NavCrowd* crowd = CrowdOf(*this, _id);
    return crowd && crowd->HasPath(_id);
}

bool NavAgent::PathPending() const {
    NavCrowd* crowd = CrowdOf(*this, _id);
    return crowd ? crowd->GetState(_id).pathPending : _pendingDestination;
}

bool NavAgent::PathReachesDestination() const {
    NavCrowd* crowd = CrowdOf(*this, _id);
    return crowd && crowd->PathReachesDestination(_id);
}

float NavAgent::RemainingDistance() const {
    NavCrowd* crowd = CrowdOf(*this, _id);
    // Infinity keeps a test such as "less than 1 left" from passing before the walk has begun.
    if (!crowd) return _pendingDestination ? std::numeric_limits<float>::infinity() : 0.0f;
    return crowd->RemainingDistance(_id);
}

Vec3 NavAgent::Velocity() const {
    NavCrowd* crowd = CrowdOf(*this, _id);
    return crowd ? crowd->GetState(_id).velocity : Vec3(0);
}

void NavAgent::Move(const Vec3& offset) {
    NavCrowd* crowd = CrowdOf(*this, _id);
    if (!crowd) return;
    crowd->Move(_id, offset);
    // Crowd positions lie on the mesh and the object baseOffset above it: mesh height 2 with
    // offset 0.5 puts it at 2.5.
    GetTransform().SetPosition(crowd->GetState(_id).position + Vec3(0, baseOffset, 0));
    // Read after the write, so it matches the agent's own change.
    _writtenVersion = GetTransform().Version();
}

bool NavAgent::Warp(const Vec3& position) {
    NavCrowd* crowd = CrowdOf(*this, _id);
    if (!crowd) {
        GetTransform().SetPosition(position);
        return false;
    }
    const bool ok = crowd->Warp(_id, position - Vec3(0, baseOffset, 0));
    // Off the mesh the object still goes to the asked position, though the result is false.
    GetTransform().SetPosition(ok ? crowd->GetState(_id).position + Vec3(0, baseOffset, 0) : position);
    _writtenVersion = GetTransform().Version();
    return ok;
}

bool NavAgent::IsOnNavMesh() const {
    NavCrowd* crowd = CrowdOf(*this, _id);
    return crowd && crowd->GetState(_id).onMesh;
}

void NavAgent::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Current()) world->AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (NavigationWorld* world = NavigationWorld::Current()) world->RemoveAgent(*this);
    // Reset after RemoveAgent, which still sees the old id; from here on CrowdOf gives null.
    _id = -1;
    _registered = false;
}

}  // namespace engine
