/*
 * Owns the navigation mesh and the crowd that walks on it, and keeps both in step with the scene.
 * A build turns colliders into geometry, creates the mesh, carves the known obstacles and then
 * puts the known agents on the crowd. Each frame Advance carves moved obstacles again, updates
 * tiles, passes outside changes to the crowd, steps it and writes positions back to the
 * transforms. Agents and obstacles stay listed without a mesh, so a later build picks them up.
 * Transform versions tell a move from outside apart from one written here.
 */
#include "engine/navigation/NavigationWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

NavAgentParams ParamsOf(const NavAgent& a) {
    NavAgentParams p;
    p.radius = a.radius;
    p.height = a.height;
    p.maxSpeed = a.speed;
    p.maxAcceleration = a.acceleration;
    p.stoppingDistance = a.stoppingDistance;
    p.autoBraking = a.autoBraking;
    // Priorities outside 0..99 are pulled to the nearest end, so 150 becomes 99.
    p.priority = std::clamp(a.avoidancePriority, 0, 99);
    p.areaMask = a.areaMask;
    return p;
}

// Where an agent at rest counts as arrived rather than stuck.
constexpr float kWatchArrivedSlack = 0.05f;

}  // namespace

// Measures progress over a window and returns true once per window that passes without enough of
// it. With a window of 2 s, minimumProgress 0.5 and a start distance of 10, reaching 9.5 opens a
// new window from there, while standing at 9.6 after 2 s reports a stall and starts again from
// 9.6.
bool NavigationWorld::WatchProgress(NavAgent& a, float dt) {
    const NavCrowd::State& s = _crowd->GetState(a._id);
    // A window of zero or less turns the watchdog off for this agent.
    const bool walking = s.hasTarget && !s.stopped && a.progressWindowSeconds > 0;
    const bool arrived = s.distanceToTarget <= s.haltDistance + kWatchArrivedSlack;
    if (!walking || arrived) {
        // Waiting for a path keeps the window; anything else ends it.
        if (!s.pathPending || s.stopped) a._watching = false;
        return false;
    }
    // A new destination needs a new baseline. Smaller shifts keep the window, and since
    // _watchTarget is not updated for them, slow drift adds up until it passes minimumProgress.
    if (!a._watching || glm::distance(s.destination, a._watchTarget) > a.minimumProgress) {
        a._watching = true;
        a._watchTime = 0;
        a._watchStartDistance = s.distanceToTarget;
        a._watchTarget = s.destination;
        return false;
    }
    a._watchTime += dt;
    if (a._watchStartDistance - s.distanceToTarget >= a.minimumProgress) {
        a._watchTime = 0;
        a._watchStartDistance = s.distanceToTarget;
        return false;
    }
    if (a._watchTime < a.progressWindowSeconds) return false;
    a._watchTime = 0;
    a._watchStartDistance = s.distanceToTarget;
    return true;
}

namespace {

// Heading about the vertical axis in radians, from where the forward vector points in the XZ
// plane. Facing +Z gives 0 and facing +X gives pi/2; tilt is dropped.
float YawOf(const Quat& q) {
    const Vec3 f = q * math::Forward;
    return std::atan2(f.x, f.z);
}

}  // namespace

NavigationWorld::NavigationWorld() = default;

// Clear writes to the listed agents and obstacles, so those still registered must be alive here.
NavigationWorld::~NavigationWorld() {
    Clear();
}

NavigationWorld* NavigationWorld::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<NavigationWorld>() : nullptr;
}

// Building.

NavGeometry NavigationWorld::CollectGeometry(SceneObject* root, LayerMask layers) {
    // A null root means the colliders of the whole engine instead of one subtree.
    NavGeometry g;
    std::vector<Collider*> colliders =
        root ? root->FindAllInChildren<Collider>() : Engine::Current().FindAll<Collider>();
    for (Collider* c : colliders) {
        SceneObject& o = c->Owner();
        // Disabled, inactive, trigger and ignored colliders do not shape the mesh.
        if (!c->IsEnabled() || !o.IsActive() || c->isTrigger || c->navigation == NavigationRole::Ignored)
            continue;
        if (dynamic_cast<CharacterController*>(c)) continue;
        // Bodies, agents and obstacles are skipped even when the component sits on a parent: the
        // mesh is for what stays put, and obstacles carve themselves out later.
        if (o.FindInParents<RigidBody>() || o.FindInParents<NavAgent>() || o.FindInParents<NavObstacle>())
            continue;
        const int layer = o.Layer();
        // The range test comes first because shifting a 32-bit value by a negative count or by 32
        // or more is undefined.
        if (layer < 0 || layer >= 32 || (layers & (1u << layer)) == 0) continue;
        const bool walkable = c->navigation == NavigationRole::Walkable;
        const ColliderShape s = c->Shape();
        const Transform& t = c->GetTransform();
        if (s.kind == ColliderShape::Kind::Mesh) {
            if (!s.vertices || !s.indices) continue;
            NavGeometry::Mesh m;
            m.walkable = walkable;
            m.area = c->navigationArea;
            // Vertices are moved to world space one by one, so the indices can be copied
            // unchanged.
            for (const Vec3& v : *s.vertices) m.vertices.push_back(t.TransformPoint(v));
            m.indices = *s.indices;
            g.meshes.push_back(std::move(m));
            continue;
        }
        NavGeometry::Box b;
        b.walkable = walkable;
        b.area = c->navigationArea;
        if (s.kind == ColliderShape::Kind::Box) {
            b.center = c->WorldCenter();
            // The absolute value keeps a mirrored object's box positive: size 2 at scale -3 gives
            // a half extent of 3.
            b.halfExtents = glm::abs(s.size * t.LossyScale()) * 0.5f;
            b.rotation = t.Rotation();
        } else {
            // Other shapes are stood in for by their bounds, with the box's default identity
            // rotation.
            const Bounds bounds = c->GetBounds();
            b.center = bounds.Center();
            b.halfExtents = bounds.Size() * 0.5f;
        }
        g.boxes.push_back(b);
    }
    return g;
}

// The new mesh is built before anything is replaced, so a failed build leaves the current mesh,
// crowd and agents as they were. Only the statistics change.
bool NavigationWorld::Build(const NavGeometry& geometry) {
    NavBuildStats stats;
    auto mesh = BuildNavMesh(geometry, settings, stats);
    _lastBuild = stats;
    if (!mesh) return false;

    // The old obstacle references belong to the tile cache about to go. With the flag still set,
    // CarveObstacle would return early and leave the new mesh uncarved.
    for (NavObstacle* o : _obstacles) o->_carved = false;
    // The crowd was created on the old mesh, so it goes before that mesh is released.
    _crowd.reset();
    _mesh = std::move(mesh);
    _crowd = std::make_unique<NavCrowd>(*_mesh, std::max(1, settings.maxAgents));
    for (NavObstacle* o : _obstacles) CarveObstacle(*o);
    // Runs without the frame budget so that agents are placed on a mesh with its obstacles already
    // carved.
    UpdateTiles(false);
    for (NavAgent* a : _agents) {
        a->_id = -1;
        a->_registered = false;
        // The transform sits baseOffset above the point the crowd moves; the offset is taken off
        // here and added back in Advance.
        const Vec3 pos = a->GetTransform().Position() - Vec3(0, a->baseOffset, 0);
        a->_id = _crowd->Add(pos, ParamsOf(*a));
        if (a->_id < 0) continue;
        a->_registered = true;
        // Marks the present placement as known, so the next SyncAgents does not take it for a move
        // from outside.
        a->_writtenVersion = a->GetTransform().Version();
        _crowd->SetStopped(a->_id, a->_stopped);
        // A destination still marked as pending is sent again, now that there is a crowd to take
        // it.
        if (a->_pendingDestination) a->SetDestination(a->_destination, a->_pendingStopWithin);
    }
    // The build time is wall time and stays out of the log (LastBuild() has it): a replayed run
    // logs the same lines.
    Log::Info("Navigation mesh built: " + std::to_string(stats.polygons) + " polygons in " +
              std::to_string(stats.tiles) + " tiles");
    return true;
}

// Drops the mesh and crowd but keeps the lists, with ids and carved flags reset so that nothing
// refers to the old data. The crowd goes first because it was built on the mesh.
void NavigationWorld::Clear() {
    _builtForScene = false;
    for (NavAgent* a : _agents) {
        a->_id = -1;
        a->_registered = false;
    }
    for (NavObstacle* o : _obstacles) o->_carved = false;
    _crowd.reset();
    _mesh.reset();
}

void NavigationWorld::OnSceneLoaded(Scene& /*scene*/) {
    if (!buildOnSceneLoad || HasMesh()) return;
    // A surface in the scene builds its own mesh, so the automatic build stands back.
    if (Engine::Current().FindFirst<NavMeshSurface>()) return;
    NavGeometry geometry = CollectGeometry(nullptr);
    if (geometry.Empty()) return;
    _builtForScene = Build(geometry);
}

void NavigationWorld::OnSceneUnloading(Scene& /*scene*/) {
    // Only a mesh from the automatic build goes with the scene.
    if (_builtForScene) Clear();
}

// Agents.

void NavigationWorld::AddAgent(NavAgent& agent) {
    // Adding an agent twice keeps one entry, but its crowd slot is requested anew below.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
    agent._id = -1;
    agent._registered = false;
    if (!_crowd) return;
    const Vec3 pos = agent.GetTransform().Position() - Vec3(0, agent.baseOffset, 0);
    _crowd->SetCapacity(settings.maxAgents);
    agent._id = _crowd->Add(pos, ParamsOf(agent));
    // The agent remains in the list with id -1, and SyncAgents tries again once a slot is free.
    if (agent._id < 0) {
        Log::Warning("Navigation crowd is full; agent left off the mesh", agent.Name());
        return;
    }
    agent._registered = true;
    agent._writtenVersion = agent.GetTransform().Version();
    _crowd->SetStopped(agent._id, agent._stopped);
    if (agent._pendingDestination) agent.SetDestination(agent._destination, agent._pendingStopWithin);
}

std::size_t NavigationWorld::AgentsOnCrowd() const {
    return _crowd ? _crowd->Count() : 0;
}

void NavigationWorld::RemoveAgent(NavAgent& agent) {
    if (_crowd && agent._id >= 0) {
        _crowd->Remove(agent._id);
        // Lets the next SyncAgents offer the slot to agents that were left off.
        _slotFreed = true;
    }
    agent._id = -1;
    agent._registered = false;
    std::erase(_agents, &agent);
}

void NavigationWorld::SyncAgents(float dt) {
    if (_crowd && _crowd->Capacity() != std::max(1, settings.maxAgents)) {
        // Only a larger limit makes room. The |= keeps a slot freed earlier by RemoveAgent from
        // being forgotten.
        _slotFreed |= _crowd->Capacity() < settings.maxAgents;
        _crowd->SetCapacity(settings.maxAgents);
    }
    // Those left off a full crowd try again once there is room.
    const bool retry = std::exchange(_slotFreed, false);
    for (NavAgent* a : _agents) {
        if (a->_id < 0) {
            if (_crowd && retry) {
                const Vec3 pos = a->GetTransform().Position() - Vec3(0, a->baseOffset, 0);
                a->_id = _crowd->Add(pos, ParamsOf(*a));
                if (a->_id < 0) continue;
                a->_registered = true;
                a->_writtenVersion = a->GetTransform().Version();
                _crowd->SetStopped(a->_id, a->_stopped);
                if (a->_pendingDestination) a->SetDestination(a->_destination, a->_pendingStopWithin);
            }
            continue;
        }
        Transform& t = a->GetTransform();
        // Moved from outside (a turn alone does not count): the agent goes where it was put.
        if (t.Version() != a->_writtenVersion) {
            const Vec3 placed = t.Position() - Vec3(0, a->baseOffset, 0);
            // The version also changes on a turn, so the position is compared with the crowd's;
            // within a millimetre-sized 0.001 units the agent is not warped.
            if (glm::distance(placed, _crowd->GetState(a->_id).position) > 1e-3f)
                _crowd->Warp(a->_id, placed);
            a->_writtenVersion = t.Version();
        }
        // Sent on every sync, so edits to the agent's fields reach the crowd without a separate
        // notification.
        _crowd->SetParams(a->_id, ParamsOf(*a));
        (void)dt;
    }
}

// Obstacles.

void NavigationWorld::AddObstacle(NavObstacle& obstacle) {
    if (std::find(_obstacles.begin(), _obstacles.end(), &obstacle) == _obstacles.end())
        _obstacles.push_back(&obstacle);
    // Without a mesh this does nothing, and the next Build carves the obstacle from the list.
    CarveObstacle(obstacle);
    UpdateTiles();
}

void NavigationWorld::RemoveObstacle(NavObstacle& obstacle) {
    UncarveObstacle(obstacle);
    std::erase(_obstacles, &obstacle);
    UpdateTiles();
}

// Queues the obstacle as an upright box turned by its yaw, and records what was carved so that
// Advance can tell when it must be redone. Does nothing when already carved.
void NavigationWorld::CarveObstacle(NavObstacle& o) {
    if (!_mesh || o._carved) return;
    const Transform& t = o.GetTransform();
    const Quat rot = t.Rotation();
    const Vec3 scale = glm::abs(t.LossyScale());
    // The local centre is scaled before it is turned, and with the signed scale, so mirroring
    // moves it to the other side.
    const Vec3 center = t.Position() + rot * (o.center * t.LossyScale());
    // The mesh is already shrunk by the agents' radius; the obstacle is grown by it to match.
    const float grow = _mesh->settings.agentRadius;
    // With size 1, scale 2 and an agent radius of 0.35, the half extent is 1.35 sideways and 1.1
    // vertically.
    const Vec3 half = glm::abs(o.size) * scale * 0.5f + Vec3(grow, 0.1f, grow);
    const float yaw = YawOf(rot);
    const float c[3] = {center.x, center.y, center.z};
    const float h[3] = {half.x, half.y, half.z};
    dtObstacleRef ref = 0;
    dtStatus status = _mesh->cache->addBoxObstacle(c, h, yaw, &ref);
    // The tile cache holds a limited queue of changes. When it is full, running the updates drains
    // it and the request is made once more.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        UpdateTiles(false);
        status = _mesh->cache->addBoxObstacle(c, h, yaw, &ref);
    }
    // The obstacle stays uncarved but listed, so Advance tries again on a later frame.
    if (dtStatusFailed(status)) {
        Log::Warning("Navigation obstacle could not be carved (too many obstacles?)", o.Name());
        return;
    }
    o._obstacleRef = ref;
    o._carved = true;
    o._version = t.Version();
    o._carvedCenter = center;
    o._carvedYaw = yaw;
    o._carvedSize = o.size;
    o._carvedOffset = o.center;
    _tilesDirty = true;
}

void NavigationWorld::UncarveObstacle(NavObstacle& o) {
    if (!_mesh || !o._carved) return;
    // This only queues the removal; the tiles are restored when UpdateTiles runs.
    dtStatus status = _mesh->cache->removeObstacle(o._obstacleRef);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        UpdateTiles(false);
        _mesh->cache->removeObstacle(o._obstacleRef);
    }
    o._carved = false;
    _tilesDirty = true;
}

void NavigationWorld::UpdateTiles(bool budgeted) {
    if (!_mesh || !_tilesDirty) return;
    const auto started = std::chrono::steady_clock::now();
    // Each call takes the queued obstacle changes and rebuilds one tile. A frame rebuilds at most
    // maxTileRebuildsPerFrame tiles and the rest wait for the next frame, so a burst of changes never
    // stalls one frame; the first tile is always rebuilt, so every frame makes progress. Counted, not
    // timed, so that a replay carves on the same frames however fast the machine is.
    bool upToDate = false;
    int rebuilt = 0;
    for (int i = 0; i < 1024 && !upToDate; ++i) {
        // The i > 0 test lets the first update of a call through even when the frame's count is
        // already used up.
        if (budgeted && i > 0 && _frameTileRebuilds >= maxTileRebuildsPerFrame) break;
        if (dtStatusFailed(_mesh->cache->update(0, _mesh->mesh, &upToDate))) break;
        ++rebuilt;
        if (budgeted) ++_frameTileRebuilds;
    }
    // Work left by the budget, the 1024 cap or a failure keeps the flag set, so the next call
    // carries on.
    _tilesDirty = !upToDate;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (budgeted) _frameTileMs += ms;
    _tileStats.updates += rebuilt;
    _tileStats.milliseconds += ms;
    // Budgeted calls in one frame add up, so 2 ms and then 3 ms count as 5; an unbudgeted call is
    // measured by itself.
    _tileStats.longestFrameMilliseconds =
        std::max(_tileStats.longestFrameMilliseconds, budgeted ? _frameTileMs : ms);
    // Rebuilt tiles replace polygons the crowd may be using, so it is told after the changes.
    if (_crowd) _crowd->MeshChanged();
}

// The frame.

void NavigationWorld::Advance(float dt, float /*unscaledDt*/) {
    // The tile budget counts what this frame's carving spent, obstacle changes during the updates
    // included.
    struct FrameEnd {
        NavigationWorld& world;
        // A destructor resets the counters on every way out, the early return without a crowd
        // included.
        ~FrameEnd() {
            world._frameTileMs = 0;
            world._frameTileRebuilds = 0;
        }
    } frameEnd{*this};
    if (!_crowd) return;
    // Obstacles that moved carve again where they are now.
    for (NavObstacle* o : _obstacles) {
        if (!o->_carved) {
            CarveObstacle(*o);
            continue;
        }
        const Transform& t = o->GetTransform();
        // The cheap test for obstacles at rest: same transform version, size and offset.
        if (t.Version() == o->_version && o->size == o->_carvedSize && o->center == o->_carvedOffset)
            continue;
        o->_version = t.Version();
        if (o->size != o->_carvedSize || o->center != o->_carvedOffset) {
            UncarveObstacle(*o);
            CarveObstacle(*o);
            continue;
        }
        const Vec3 center = t.Position() + t.Rotation() * (o->center * t.LossyScale());
        // Small shifts are not worth a tile rebuild. They are measured from the carved pose, not
        // the last frame, so two steps of 0.03 in one direction make 0.06 and carve again.
        if (glm::distance(center, o->_carvedCenter) > 0.05f ||
            std::fabs(YawOf(t.Rotation()) - o->_carvedYaw) > 0.02f) {
            UncarveObstacle(*o);
            CarveObstacle(*o);
        }
    }
    // Tiles come before the agents, so the crowd steps on the mesh as it now stands.
    UpdateTiles();

    SyncAgents(dt);
    const auto started = std::chrono::steady_clock::now();
    _crowd->Update(dt);
    _lastCrowdMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

    // Holds references to the agents rather than raw pointers, since a listener for one stall may
    // destroy an agent further down the list.
    std::vector<std::pair<Ref<NavAgent>, NavProgressStall>> stalls;
    for (NavAgent* a : _agents) {
        if (a->_id < 0) continue;
        const NavCrowd::State& s = _crowd->GetState(a->_id);
        // Off the mesh, the transform is left where it is.
        if (!s.onMesh) continue;
        if (WatchProgress(*a, dt))
            stalls.emplace_back(Ref<NavAgent>(a), NavProgressStall{a->Name(), s.position, s.destination});
        Transform& t = a->GetTransform();
        t.SetPosition(s.position + Vec3(0, a->baseOffset, 0));
        if (a->updateRotation) {
            // It turns while it steers; braking and being nudged leave its facing alone.
            const Vec3 v(s.velocity.x, 0, s.velocity.z);
            if (glm::length(v) > 0.1f && glm::length(s.desiredVelocity) > 0.1f) {
                const Quat want = math::LookRotation(glm::normalize(v));
                const Quat have = t.Rotation();
                const float angle = math::Angle(have * math::Forward, want * math::Forward);
                const float maxTurn = a->angularSpeed * dt;
                // Turns at most maxTurn this frame: with 90 to go and 6 allowed, the slerp goes
                // 6/90 of the way. The tiny-angle test keeps that division away from zero.
                if (angle <= maxTurn || angle < 1e-3f)
                    t.SetRotation(want);
                else
                    t.SetRotation(glm::slerp(have, want, maxTurn / angle));
            }
        }
        // Taken after the position and rotation writes, so SyncAgents does not read them as a move
        // from outside.
        a->_writtenVersion = t.Version();
    }
    // Listeners may stop, move or destroy agents, so they hear of it once the crowd is written back.
    for (auto& [ref, stall] : stalls) {
        ++_progressStalls;
        NavAgent* agent = ref.Get();
        if (!agent) continue;
        ++agent->_noProgressCount;
        Log::Warning("Navigation agent made no progress towards its destination", stall.name);
        agent->OnNoProgress.Raise(stall);
        // Looked up again because the agent's own listeners may have destroyed it.
        if ((agent = ref.Get())) OnAgentNoProgress.Raise(*agent, stall);
    }
}

// Queries.

bool NavigationWorld::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance,
                                     std::uint32_t areaMask) const {
    hit = {};
    // Written as a negated comparison so that NaN is rejected along with negative distances.
    if (!_mesh || !(maxDistance >= 0)) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    const float d = std::min(maxDistance, 1e5f);
    const float ext[3] = {d, d, d};
    dtPolyRef ref = 0;
    float nearest[3];
    // The query can succeed without finding a polygon, so the reference is tested too.
    if (dtStatusFailed(_mesh->query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref)
        return false;
    const Vec3 p(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::distance(p, point);
    // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a point
    // 0.9 away on both X and Z is about 1.27 off and is refused.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    _mesh->mesh->getPolyArea(ref, &area);
    hit.position = p;
    hit.distance = distance;
    hit.area = area;
    hit.hit = true;
    return true;
}

std::optional<Vec3> NavigationWorld::SamplePosition(const Vec3& point, float maxDistance) const {
    NavMeshHit hit;
    if (!SamplePosition(point, hit, maxDistance)) return std::nullopt;
    return hit.position;
}

// Snaps both ends to the mesh, finds the polygons between them and pulls a straight path through
// those. Returns true only when the end polygon is reached; a partial path still fills corners but
// returns false.
bool NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                    std::uint32_t areaMask) const {
    corners.clear();
    if (!_mesh) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    // Each end must have a polygon within about 2 units along each axis.
    const float ext[3] = {2, 2, 2};
    dtPolyRef start = 0, end = 0;
    float s[3], e[3];
    if (dtStatusFailed(_mesh->query->findNearestPoly(&from.x, ext, &filter, &start, s)) || !start)
        return false;
    if (dtStatusFailed(_mesh->query->findNearestPoly(&to.x, ext, &filter, &end, e)) || !end) return false;
    constexpr int kMax = 256;
    dtPolyRef path[kMax];
    int npath = 0;
    if (dtStatusFailed(_mesh->query->findPath(start, end, s, e, &filter, path, &npath, kMax)) || npath == 0)
        return false;
    float straight[kMax * 3];
    int nstraight = 0;
    _mesh->query->findStraightPath(s, e, path, npath, straight, nullptr, nullptr, &nstraight, kMax);
    for (int i = 0; i < nstraight; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // When the goal cannot be reached, or the path is cut off at 256 polygons, the last polygon is
    // not the end one.
    return path[npath - 1] == end;
}

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, std::uint32_t areaMask) {
    NavigationWorld* world = NavigationWorld::Current();
    if (!world) {
        // Resets the result as the world's own query does, so a caller never sees an old hit.
        hit = {};
        return false;
    }
    return world->SamplePosition(point, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                            std::uint32_t areaMask) {
    NavigationWorld* world = NavigationWorld::Current();
    if (!world) {
        corners.clear();
        return false;
    }
    return world->CalculatePath(from, to, corners, areaMask);
}

}  // namespace engine
