#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {
namespace {

constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 4;
constexpr int kMaxNeighbours = 6;
constexpr int kMaxPathsPerUpdate = 24;
constexpr int kCheckLookAhead = 10;
constexpr float kArriveEpsilon = 0.02f;

float Dist2D(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

struct NavCrowd::Agent {
    Agent() { corridor.init(kMaxPath); }
    bool used = false;
    NavAgentParams p;
    dtQueryFilter filter;
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    State st;
    enum class Target { None, Requesting, Valid, Failed } target = Target::None;
    dtPolyRef targetRef = 0;
    Vec3 targetPos{0};
    Vec3 dvel{0}, nvel{0}, npos{0}, disp{0};
    float topologyTimer = 0;
    float boundaryTimer = 0;
    float corners[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
    int ncorners = 0;
    int neis[kMaxNeighbours] = {};
    float neiDist[kMaxNeighbours] = {};
    int nneis = 0;
    bool needsCheck = false;
    bool endInSight = false;  // the last corner is the destination
    bool atRest = false;      // neither moving nor wanting to, as of the last update
    float remaining = 0;      // along the corners, when the destination is in sight
};

struct NavCrowd::Impl {
    explicit Impl(NavMeshData& d) : data(d), query(d.query) {}
    ~Impl() {
        dtFreeProximityGrid(grid);
        dtFreeObstacleAvoidanceQuery(avoid);
    }
    NavMeshData& data;
    dtNavMeshQuery* query;
    std::vector<std::unique_ptr<Agent>> agents;
    std::vector<int> active;
    dtProximityGrid* grid = nullptr;
    dtObstacleAvoidanceQuery* avoid = nullptr;
    dtObstacleAvoidanceParams avoidParams{};
    bool activeDirty = true;

    Agent* Get(int id) {
        if (id < 0 || id >= static_cast<int>(agents.size()) || !agents[static_cast<std::size_t>(id)]->used)
            return nullptr;
        return agents[static_cast<std::size_t>(id)].get();
    }

    // The nearest polygon the agent may stand on, searched within a box around the point.
    dtPolyRef Nearest(const Agent& a, const Vec3& p, const Vec3& extents, Vec3& out) const {
        dtPolyRef ref = 0;
        float nearest[3];
        const float center[3] = {p.x, p.y, p.z};
        const float ext[3] = {extents.x, extents.y, extents.z};
        if (dtStatusFailed(query->findNearestPoly(center, ext, &a.filter, &ref, nearest)) || !ref) return 0;
        out = V(nearest);
        return ref;
    }

    void Place(Agent& a) {
        Vec3 nearest;
        const dtPolyRef ref = Nearest(
            a, a.st.position,
            Vec3(std::max(1.0f, a.p.radius * 2), a.p.height, std::max(1.0f, a.p.radius * 2)), nearest);
        if (!ref) {
            a.st.onMesh = false;
            a.corridor.reset(0, &a.st.position.x);
            return;
        }
        a.st.position = nearest;
        a.corridor.reset(ref, &nearest.x);
        a.boundary.reset();
        a.st.onMesh = true;
        if (a.target == Agent::Target::Valid) a.target = Agent::Target::Requesting;
    }
};

NavCrowd::NavCrowd(NavMeshData& data, int maxAgents) : _impl(std::make_unique<Impl>(data)) {
    const int count = std::max(1, maxAgents);
    _impl->agents.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) _impl->agents.push_back(std::make_unique<Agent>());
    _impl->grid = dtAllocProximityGrid();
    _impl->grid->init(count * 4, 1.5f);
    _impl->avoid = dtAllocObstacleAvoidanceQuery();
    _impl->avoid->init(kMaxNeighbours, 16);
    auto& p = _impl->avoidParams;
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
}

NavCrowd::~NavCrowd() = default;

std::size_t NavCrowd::Count() const {
    std::size_t n = 0;
    for (const auto& a : _impl->agents) n += a->used ? 1 : 0;
    return n;
}

int NavCrowd::Add(const Vec3& position, const NavAgentParams& params) {
    for (std::size_t i = 0; i < _impl->agents.size(); ++i) {
        if (_impl->agents[i]->used) continue;
        _impl->agents[i] = std::make_unique<Agent>();
        Agent& a = *_impl->agents[i];
        a.used = true;
        a.st = State();
        a.st.position = position;
        SetParams(static_cast<int>(i), params);
        _impl->Place(a);
        _impl->activeDirty = true;
        return static_cast<int>(i);
    }
    return -1;
}

void NavCrowd::Remove(int id) {
    if (Agent* a = _impl->Get(id)) {
        a->used = false;
        _impl->activeDirty = true;
    }
}

void NavCrowd::SetParams(int id, const NavAgentParams& params) {
    Agent* a = _impl->Get(id);
    if (!a) return;
    const bool maskChanged = a->p.areaMask != params.areaMask;
    a->p = params;
    a->p.radius = std::max(0.01f, params.radius);
    a->p.height = std::max(0.01f, params.height);
    a->p.maxAcceleration = std::max(0.01f, params.maxAcceleration);
    a->p.maxSpeed = std::max(0.0f, params.maxSpeed);
    a->filter.setIncludeFlags(static_cast<unsigned short>(params.areaMask & 0xFFFFu));
    a->filter.setExcludeFlags(0);
    if (maskChanged) a->needsCheck = true;
}

bool NavCrowd::SetDestination(int id, const Vec3& destination) {
    Agent* a = _impl->Get(id);
    if (!a) return false;
    Vec3 nearest;
    const dtPolyRef ref = _impl->Nearest(*a, destination, Vec3(2, 2, 2), nearest);
    if (!ref) return false;
    a->st.destination = nearest;
    if (a->target == Agent::Target::Valid && a->st.onMesh && glm::distance(nearest, a->targetPos) < 1.0f) {
        // A small move of the destination slides the end of the corridor instead of a new search.
        a->targetRef = ref;
        a->targetPos = nearest;
        if (a->corridor.moveTargetPosition(&nearest.x, _impl->query, &a->filter) &&
            glm::distance(V(a->corridor.getTarget()), nearest) < 0.05f)
            return true;
    }
    a->targetRef = ref;
    a->targetPos = nearest;
    a->target = Agent::Target::Requesting;
    return true;
}

void NavCrowd::ResetPath(int id) {
    Agent* a = _impl->Get(id);
    if (!a) return;
    a->target = Agent::Target::None;
    a->targetRef = 0;
    a->ncorners = 0;
    if (a->st.onMesh) a->corridor.reset(a->corridor.getFirstPoly(), &a->st.position.x);
}

void NavCrowd::SetStopped(int id, bool stopped) {
    if (Agent* a = _impl->Get(id)) a->st.stopped = stopped;
}

bool NavCrowd::Warp(int id, const Vec3& position) {
    Agent* a = _impl->Get(id);
    if (!a) return false;
    a->st.position = position;
    a->st.velocity = Vec3(0);
    _impl->Place(*a);
    return a->st.onMesh;
}

void NavCrowd::Move(int id, const Vec3& offset) {
    Agent* a = _impl->Get(id);
    if (!a || !a->st.onMesh) return;
    const Vec3 target = a->st.position + offset;
    a->corridor.movePosition(&target.x, _impl->query, &a->filter);
    a->st.position = V(a->corridor.getPos());
}

void NavCrowd::MeshChanged() {
    for (auto& a : _impl->agents)
        if (a->used) a->needsCheck = true;
}

const NavCrowd::State& NavCrowd::GetState(int id) const {
    static const State none;
    Agent* a = _impl->Get(id);
    if (!a) return none;
    a->st.hasTarget = a->target == Agent::Target::Valid;
    a->st.pathPending = a->target == Agent::Target::Requesting;
    return a->st;
}

bool NavCrowd::HasPath(int id) const {
    Agent* a = _impl->Get(id);
    return a && a->target == Agent::Target::Valid;
}

float NavCrowd::RemainingDistance(int id) {
    Agent* a = _impl->Get(id);
    if (!a) return 0;
    if (a->target == Agent::Target::Requesting) return std::numeric_limits<float>::infinity();
    if (a->target != Agent::Target::Valid || !a->st.onMesh) return 0;
    constexpr int kMany = 32;
    float verts[kMany * 3];
    unsigned char flags[kMany];
    dtPolyRef polys[kMany];
    const int n = a->corridor.findCorners(verts, flags, polys, kMany, _impl->query, &a->filter);
    float total = 0;
    Vec3 prev = a->st.position;
    for (int i = 0; i < n; ++i) {
        const Vec3 c = V(&verts[i * 3]);
        total += glm::distance(prev, c);
        prev = c;
    }
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END))
        total += glm::distance(prev, V(a->corridor.getTarget()));
    return total;
}

void NavCrowd::Update(float dt) {
    if (dt <= 0) return;
    Impl& m = *_impl;
    dtNavMeshQuery* query = m.query;
    if (m.activeDirty) {
        m.active.clear();
        for (std::size_t i = 0; i < m.agents.size(); ++i)
            if (m.agents[i]->used) m.active.push_back(static_cast<int>(i));
        m.activeDirty = false;
    }

    // 1. Agents stand on valid polygons; corridors cut by new obstacles are searched again.
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        if (!a.st.onMesh || !query->isValidPolyRef(a.corridor.getFirstPoly(), &a.filter)) {
            m.Place(a);
            if (!a.st.onMesh) continue;
        }
        if (a.needsCheck) {
            if (a.target == Agent::Target::Valid && !a.corridor.isValid(kCheckLookAhead, query, &a.filter)) {
                a.corridor.trimInvalidPath(a.corridor.getFirstPoly(), &a.st.position.x, query, &a.filter);
                a.target = Agent::Target::Requesting;
            }
            a.boundary.reset();
            a.needsCheck = false;
        }
        if ((a.target == Agent::Target::Valid || a.target == Agent::Target::Requesting) &&
            !query->isValidPolyRef(a.targetRef, &a.filter)) {
            Vec3 nearest;
            a.targetRef = m.Nearest(a, a.targetPos, Vec3(2, 2, 2), nearest);
            if (a.targetRef) {
                a.targetPos = nearest;
                a.target = Agent::Target::Requesting;
            } else {
                a.target = Agent::Target::Failed;
            }
        }
    }

    // 2. Path searches, a bounded number per update; the rest wait (their path is pending).
    int searches = 0;
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        if (a.target != Agent::Target::Requesting || !a.st.onMesh) continue;
        if (searches++ >= kMaxPathsPerUpdate) break;
        dtPolyRef path[kMaxPath];
        int npath = 0;
        const dtStatus status = query->findPath(a.corridor.getFirstPoly(), a.targetRef, &a.st.position.x,
                                                &a.targetPos.x, &a.filter, path, &npath, kMaxPath);
        if (dtStatusFailed(status) || npath == 0) {
            a.target = Agent::Target::Failed;
            a.corridor.reset(a.corridor.getFirstPoly(), &a.st.position.x);
            continue;
        }
        Vec3 end = a.targetPos;
        if (path[npath - 1] != a.targetRef) {
            // Partial path: walk to the closest reachable point.
            float closest[3];
            bool over = false;
            if (dtStatusSucceed(query->closestPointOnPoly(path[npath - 1], &a.targetPos.x, closest, &over)))
                end = V(closest);
        }
        a.corridor.setCorridor(&end.x, path, npath);
        a.target = Agent::Target::Valid;
        a.topologyTimer = 0;
    }

    // 3. Who is near whom.
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        a.atRest = glm::length(a.dvel) < 0.01f && glm::length(a.st.velocity) < 0.1f;
    }
    m.grid->clear();
    for (int id : m.active) {
        const Agent& a = *m.agents[static_cast<std::size_t>(id)];
        if (!a.st.onMesh) continue;
        const Vec3& p = a.st.position;
        m.grid->addItem(static_cast<unsigned short>(id), p.x - a.p.radius, p.z - a.p.radius, p.x + a.p.radius,
                        p.z + a.p.radius);
    }
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        a.nneis = 0;
        if (!a.st.onMesh) continue;
        const float range = a.p.radius * 8;
        const Vec3& p = a.st.position;
        a.boundaryTimer -= dt;
        if (a.boundaryTimer <= 0 || Dist2D(p, V(a.boundary.getCenter())) > range * 0.25f) {
            a.boundary.update(a.corridor.getFirstPoly(), &p.x, range, query, &a.filter);
            a.boundaryTimer = 0.5f;
        }
        unsigned short ids[32];
        const int n = m.grid->queryItems(p.x - range, p.z - range, p.x + range, p.z + range, ids, 32);
        for (int i = 0; i < n; ++i) {
            if (ids[i] == id) continue;
            const Agent& o = *m.agents[ids[i]];
            if (!o.used || !o.st.onMesh) continue;
            // Right of way: an agent ignores those with a higher priority number, unless they stand
            // still: nobody walks through someone standing.
            if (o.p.priority > a.p.priority && !o.atRest) continue;
            if (std::fabs(o.st.position.y - p.y) > (a.p.height + o.p.height) * 0.5f) continue;
            const float d = Dist2D(o.st.position, p);
            if (d > range) continue;
            int at = a.nneis;
            while (at > 0 && a.neiDist[at - 1] > d) {
                if (at < kMaxNeighbours) {
                    a.neis[at] = a.neis[at - 1];
                    a.neiDist[at] = a.neiDist[at - 1];
                }
                --at;
            }
            if (at < kMaxNeighbours) {
                a.neis[at] = ids[i];
                a.neiDist[at] = d;
                a.nneis = std::min(a.nneis + 1, kMaxNeighbours);
            }
        }
    }

    // 4. Steering along the corridor.
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        a.dvel = Vec3(0);
        a.ncorners = 0;
        a.endInSight = false;
        if (!a.st.onMesh || a.target != Agent::Target::Valid) continue;
        a.ncorners =
            a.corridor.findCorners(a.corners, a.cornerFlags, a.cornerPolys, kMaxCorners, query, &a.filter);
        if (a.ncorners > 0) {
            const float* next = &a.corners[std::min(1, a.ncorners - 1) * 3];
            a.corridor.optimizePathVisibility(next, a.p.radius * 30, query, &a.filter);
        }
        a.topologyTimer += dt;
        if (a.topologyTimer > 0.5f) {
            a.corridor.optimizePathTopology(query, &a.filter);
            a.topologyTimer = 0;
        }
        a.st.distanceToTarget = Dist2D(a.st.position, a.targetPos);
        if (a.ncorners == 0) continue;
        a.endInSight = (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        float remaining = 0;
        Vec3 prev = a.st.position;
        for (int i = 0; i < a.ncorners; ++i) {
            const Vec3 c = V(&a.corners[i * 3]);
            remaining += Dist2D(prev, c);
            prev = c;
        }
        a.remaining = remaining;
        float toTarget = remaining;
        if (!a.endInSight) toTarget += Dist2D(prev, V(a.corridor.getTarget()));
        a.st.distanceToTarget = toTarget + Dist2D(V(a.corridor.getTarget()), a.targetPos);
        if (a.st.stopped) continue;
        if (a.endInSight && remaining <= std::max(a.p.stoppingDistance, kArriveEpsilon)) continue;
        int corner = 0;
        if (Dist2D(V(a.corners), a.st.position) < 0.001f && a.ncorners > 1) corner = 1;
        Vec3 dir = V(&a.corners[corner * 3]) - a.st.position;
        dir.y = 0;
        const float len = glm::length(dir);
        if (len < 1e-5f) continue;
        float speed = a.p.maxSpeed;
        if (a.p.autoBraking && a.endInSight)
            speed = std::min(speed, std::sqrt(2 * a.p.maxAcceleration * remaining));
        a.dvel = dir / len * speed;
    }

    // 5. Avoidance of the neighbours that have right of way.
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        a.nvel = a.dvel;
        if (!a.st.onMesh || a.nneis == 0 || glm::length(a.dvel) < 0.01f) continue;
        m.avoid->reset();
        for (int i = 0; i < a.nneis; ++i) {
            const Agent& o = *m.agents[static_cast<std::size_t>(a.neis[i])];
            // The avoidance shares each dodge between both agents; one that gives way alone sees the
            // other's velocity set so that the shared dodge is all its own.
            Vec3 vel = o.st.velocity;
            if (o.p.priority < a.p.priority) vel = o.st.velocity * 2.0f - a.st.velocity;
            m.avoid->addCircle(&o.st.position.x, o.p.radius, &vel.x, &o.dvel.x);
        }
        for (int i = 0; i < a.boundary.getSegmentCount(); ++i) {
            const float* s = a.boundary.getSegment(i);
            if (dtTriArea2D(&a.st.position.x, s, s + 3) < 0.0f) continue;
            m.avoid->addSegment(s, s + 3);
        }
        float nvel[3];
        m.avoid->sampleVelocityAdaptive(&a.st.position.x, a.p.radius, a.p.maxSpeed, &a.st.velocity.x,
                                        &a.dvel.x, nvel, &m.avoidParams);
        a.nvel = V(nvel);
    }

    // 6. Velocities change at most by the acceleration; nobody passes its destination.
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        if (!a.st.onMesh) continue;
        Vec3 dv = a.nvel - a.st.velocity;
        dv.y = 0;
        const float ds = glm::length(dv);
        const float maxDelta = a.p.maxAcceleration * dt;
        if (ds > maxDelta) dv *= maxDelta / ds;
        a.st.velocity += dv;
        if (glm::length(a.st.velocity) < 1e-4f) a.st.velocity = Vec3(0);
        Vec3 step = a.st.velocity * dt;
        if (a.target == Agent::Target::Valid && a.endInSight && a.ncorners == 1) {
            const float toEnd = Dist2D(V(a.corners), a.st.position);
            const float len = glm::length(step);
            if (len > toEnd) {
                step = toEnd > 1e-6f ? step * (toEnd / len) : Vec3(0);
                a.st.velocity = step / dt;
            }
        }
        a.npos = a.st.position + step;
    }

    // 7. Agents do not overlap: each moves out of those with right of way (all the way when their
    // number is lower, half way when equal).
    for (int iter = 0; iter < 4; ++iter) {
        for (int id : m.active) {
            Agent& a = *m.agents[static_cast<std::size_t>(id)];
            a.disp = Vec3(0);
            if (!a.st.onMesh) continue;
            float w = 0;
            for (int i = 0; i < a.nneis; ++i) {
                const Agent& o = *m.agents[static_cast<std::size_t>(a.neis[i])];
                Vec3 diff = a.npos - o.npos;
                diff.y = 0;
                const float d2 = diff.x * diff.x + diff.z * diff.z;
                const float rsum = a.p.radius + o.p.radius;
                if (d2 > rsum * rsum) continue;
                // Someone standing is not pushed by someone walking; the walker moves out alone.
                if (a.atRest && !o.atRest) continue;
                const float d = std::sqrt(d2);
                float share = o.p.priority == a.p.priority ? 0.5f : 1.0f;
                if (o.atRest && !a.atRest) share = 1.0f;
                float pen = rsum - d;
                if (d < 1e-4f) {
                    diff = id > a.neis[i] ? Vec3(-a.dvel.z, 0, a.dvel.x) : Vec3(a.dvel.z, 0, -a.dvel.x);
                    if (glm::length(diff) < 1e-4f) diff = Vec3(id > a.neis[i] ? 1.0f : -1.0f, 0, 0);
                    diff = glm::normalize(diff);
                    pen = 0.01f;
                } else {
                    diff /= d;
                }
                a.disp += diff * (pen * share * 0.7f);
                w += 1;
            }
            if (w > 0) a.disp /= w;
        }
        for (int id : m.active) {
            Agent& a = *m.agents[static_cast<std::size_t>(id)];
            a.npos += a.disp;
        }
    }

    // 8. Along the mesh to the new positions.
    for (int id : m.active) {
        Agent& a = *m.agents[static_cast<std::size_t>(id)];
        if (!a.st.onMesh) continue;
        a.corridor.movePosition(&a.npos.x, query, &a.filter);
        const Vec3 moved = V(a.corridor.getPos());
        if (dt > 0 && Dist2D(moved, a.npos) > 1e-3f) {
            // Held back by the mesh edge: keep only the velocity that was possible.
            Vec3 v = (moved - a.st.position) / dt;
            v.y = 0;
            if (glm::length(v) < glm::length(a.st.velocity)) a.st.velocity = v;
        }
        a.st.position = moved;
        a.st.desiredVelocity = a.dvel;
    }
}

}  // namespace engine
