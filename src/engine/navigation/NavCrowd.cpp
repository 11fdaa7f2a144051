#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {
namespace {

constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 4;
constexpr int kMaxNeighbours = 6;  // the nearest, for avoidance
constexpr int kMaxPathsPerUpdate = 24;
constexpr int kCheckLookAhead = 10;
constexpr float kArriveEpsilon = 0.02f;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolve = 0.7f;
constexpr float kCollisionSlop = 1.08f;    // pairs are kept this much more than touching apart
constexpr float kNeighbourRangeRadii = 8;  // how far an agent looks, in its own radii
// A walker held up this long stops walking around those standing in its way that it may nudge.
constexpr float kHeldBeforeNudging = 0.4f;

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
    float stopWithin = -1;  // for this destination instead of the stopping distance; -1: none
    Vec3 dvel{0}, nvel{0}, npos{0};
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
    float heldTime = 0;       // how long it has wanted to walk but barely moved

    float HaltDistance() const {
        return stopWithin >= 0 ? stopWithin : std::max(p.stoppingDistance, kArriveEpsilon);
    }
};

// The agents' ground positions hashed into square cells, rebuilt every update: finds everyone within
// a range, so neighbour lists hold the truly nearest however dense the crowd. Items carry their
// position, so a query reads no agent it does not keep.
class NavCrowdGrid {
public:
    static constexpr float kCell = 1.4f;
    static constexpr unsigned kBuckets = 1024;
    struct Item {
        Vec3 position;
        int id;
        int cellX, cellZ;
    };

    template <class AgentOf>
    void Build(const std::vector<int>& ids, AgentOf&& agentOf) {
        _start.assign(kBuckets + 1, 0);
        _placed.clear();
        for (int id : ids) {
            const NavCrowd::Agent* a = agentOf(id);
            if (!a) continue;
            const Vec3& p = a->st.position;
            Item item{p, id, Cell(p.x), Cell(p.z)};
            ++_start[Bucket(item.cellX, item.cellZ) + 1];
            _placed.push_back(item);
        }
        for (unsigned b = 0; b < kBuckets; ++b) _start[b + 1] += _start[b];
        _items.resize(_placed.size());
        _fill.assign(_start.begin(), _start.end() - 1);
        for (const Item& item : _placed)
            _items[static_cast<std::size_t>(_fill[Bucket(item.cellX, item.cellZ)]++)] = item;
    }

    // Calls visit(item) once for every agent in the ring of cells `ring` cells out from the point's
    // own. Rings 0 to k hold everyone within k cells' width of the point, and maybe more.
    template <class Visit>
    void QueryRing(float x, float z, int ring, Visit&& visit) const {
        const int px = Cell(x), pz = Cell(z);
        for (int cz = pz - ring; cz <= pz + ring; ++cz) {
            const bool edgeRow = cz == pz - ring || cz == pz + ring;
            const int step = edgeRow || ring == 0 ? 1 : 2 * ring;
            for (int cx = px - ring; cx <= px + ring; cx += step) {
                const unsigned b = Bucket(cx, cz);
                for (int i = _start[b]; i < _start[b + 1]; ++i) {
                    const Item& item = _items[static_cast<std::size_t>(i)];
                    // Another cell that shares the bucket.
                    if (item.cellX != cx || item.cellZ != cz) continue;
                    visit(item);
                }
            }
        }
    }

private:
    static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
    static unsigned Bucket(int x, int z) {
        return (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(z) * 19349663u) & (kBuckets - 1);
    }
    std::vector<int> _start;
    std::vector<int> _fill;
    std::vector<Item> _placed;
    std::vector<Item> _items;
};

struct NavCrowd::Impl {
    explicit Impl(NavMeshData& d) : data(d), query(d.query) {}
    ~Impl() { dtFreeObstacleAvoidanceQuery(avoid); }
    NavMeshData& data;
    dtNavMeshQuery* query;
    std::vector<std::unique_ptr<Agent>> agents;
    std::size_t capacity = 1;
    std::vector<int> active;
    NavCrowdGrid grid;
    // Pairs near enough to touch this update, each once.
    std::vector<std::pair<int, int>> contacts;
    dtObstacleAvoidanceQuery* avoid = nullptr;
    dtObstacleAvoidanceParams avoidParams{};
    bool activeDirty = true;

    Agent* Get(int id) {
        if (id < 0 || id >= static_cast<int>(agents.size()) || !agents[static_cast<std::size_t>(id)]->used)
            return nullptr;
        return agents[static_cast<std::size_t>(id)].get();
    }
    Agent& At(int id) { return *agents[static_cast<std::size_t>(id)]; }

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

    void KeepOnMesh();
    void FindPaths();
    void FindNeighbours(float dt);
    void Steer(float dt);
    void Avoid();
    void Accelerate(float dt);
    void ResolveCollisions();
    void MoveAlongMesh(float dt);
};

NavCrowd::NavCrowd(NavMeshData& data, int maxAgents) : _impl(std::make_unique<Impl>(data)) {
    SetCapacity(maxAgents);
    _impl->avoid = dtAllocObstacleAvoidanceQuery();
    _impl->avoid->init(kMaxNeighbours, 16);
    auto& p = _impl->avoidParams;
    // Candidate velocities gather about the desired one: walkers dodge by turning rather than by
    // slowing to a crawl, and the collision step keeps them apart where a dodge falls short.
    p.velBias = 0.7f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::SetCapacity(int maxAgents) {
    _impl->capacity = static_cast<std::size_t>(std::max(1, maxAgents));
}

int NavCrowd::Capacity() const {
    return static_cast<int>(_impl->capacity);
}

std::size_t NavCrowd::Count() const {
    std::size_t n = 0;
    for (const auto& a : _impl->agents) n += a->used ? 1 : 0;
    return n;
}

int NavCrowd::Add(const Vec3& position, const NavAgentParams& params) {
    auto& agents = _impl->agents;
    std::size_t slot = agents.size();
    for (std::size_t i = 0; i < agents.size(); ++i)
        if (!agents[i]->used) {
            slot = i;
            break;
        }
    // Places are made as agents come, up to the capacity.
    if (slot == agents.size()) {
        if (agents.size() >= _impl->capacity) return -1;
        agents.push_back(nullptr);
    }
    agents[slot] = std::make_unique<Agent>();
    Agent& a = *agents[slot];
    a.used = true;
    a.st = State();
    a.st.position = position;
    SetParams(static_cast<int>(slot), params);
    _impl->Place(a);
    _impl->activeDirty = true;
    return static_cast<int>(slot);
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

bool NavCrowd::SetDestination(int id, const Vec3& destination, float stopWithin) {
    Agent* a = _impl->Get(id);
    if (!a) return false;
    Vec3 nearest;
    const dtPolyRef ref = _impl->Nearest(*a, destination, Vec3(2, 2, 2), nearest);
    if (!ref) return false;
    a->st.destination = nearest;
    a->stopWithin = stopWithin >= 0 ? stopWithin : -1.0f;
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
    a->stopWithin = -1;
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

bool NavCrowd::PathReachesDestination(int id) const {
    Agent* a = _impl->Get(id);
    if (!a || a->target != Agent::Target::Valid) return false;
    return a->corridor.getLastPoly() == a->targetRef;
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
    if (m.activeDirty) {
        m.active.clear();
        for (std::size_t i = 0; i < m.agents.size(); ++i)
            if (m.agents[i]->used) m.active.push_back(static_cast<int>(i));
        m.activeDirty = false;
    }
    m.KeepOnMesh();
    m.FindPaths();
    m.FindNeighbours(dt);
    m.Steer(dt);
    m.Avoid();
    m.Accelerate(dt);
    m.ResolveCollisions();
    m.MoveAlongMesh(dt);
}

// Agents stand on valid polygons; corridors cut by new obstacles are searched again.
void NavCrowd::Impl::KeepOnMesh() {
    for (int id : active) {
        Agent& a = At(id);
        if (!a.st.onMesh || !query->isValidPolyRef(a.corridor.getFirstPoly(), &a.filter)) {
            Place(a);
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
            a.targetRef = Nearest(a, a.targetPos, Vec3(2, 2, 2), nearest);
            if (a.targetRef) {
                a.targetPos = nearest;
                a.st.destination = nearest;
                a.target = Agent::Target::Requesting;
            } else {
                a.target = Agent::Target::Failed;
            }
        }
    }
}

// Path searches, a bounded number per update; the rest wait (their path is pending).
void NavCrowd::Impl::FindPaths() {
    int searches = 0;
    for (int id : active) {
        Agent& a = At(id);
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
}

// Who is near whom: for avoidance, each agent's nearest neighbours that it must give way to; for
// collision, every pair that may touch by the end of this update.
void NavCrowd::Impl::FindNeighbours(float dt) {
    for (int id : active) {
        Agent& a = At(id);
        a.atRest = glm::length(a.dvel) < 0.01f && glm::length(a.st.velocity) < 0.1f;
    }
    auto onMesh = [this](int id) -> Agent* {
        Agent& a = At(id);
        return a.st.onMesh ? &a : nullptr;
    };
    grid.Build(active, onMesh);
    contacts.clear();
    float widest = 0, fastest = 0;
    for (int id : active) {
        widest = std::max(widest, At(id).p.radius);
        fastest = std::max(fastest, At(id).p.maxSpeed);
    }
    for (int id : active) {
        Agent& a = At(id);
        a.nneis = 0;
        if (!a.st.onMesh) continue;
        const float range = a.p.radius * kNeighbourRangeRadii;
        const Vec3& p = a.st.position;
        a.boundaryTimer -= dt;
        if (a.boundaryTimer <= 0 || Dist2D(p, V(a.boundary.getCenter())) > range * 0.25f) {
            a.boundary.update(a.corridor.getFirstPoly(), &p.x, range, query, &a.filter);
            a.boundaryTimer = 0.5f;
        }
        const float contactReach =
            (a.p.radius + widest) * kCollisionSlop + (a.p.maxSpeed + fastest) * dt + 0.05f;
        auto visit = [&](const NavCrowdGrid::Item& item) {
            const int oid = item.id;
            const float dx = item.position.x - p.x, dz = item.position.z - p.z;
            const float d2 = dx * dx + dz * dz;
            if (d2 > range * range || oid == id) return;
            const float d = std::sqrt(d2);
            const Agent& o = At(oid);
            if (std::fabs(o.st.position.y - p.y) > (a.p.height + o.p.height) * 0.5f) return;
            const float reach =
                (a.p.radius + o.p.radius) * kCollisionSlop + (a.p.maxSpeed + o.p.maxSpeed) * dt + 0.05f;
            if (id < oid && d < reach) contacts.emplace_back(id, oid);
            // Right of way: an agent ignores those with a higher priority number. Those standing are
            // walked around while there is room; a walker held up by them walks on and nudges them.
            if (o.p.priority > a.p.priority && (!o.atRest || a.heldTime >= kHeldBeforeNudging)) return;
            int at = a.nneis;
            while (at > 0 && a.neiDist[at - 1] > d) {
                if (at < kMaxNeighbours) {
                    a.neis[at] = a.neis[at - 1];
                    a.neiDist[at] = a.neiDist[at - 1];
                }
                --at;
            }
            if (at < kMaxNeighbours) {
                a.neis[at] = oid;
                a.neiDist[at] = d;
                a.nneis = std::min(a.nneis + 1, kMaxNeighbours);
            }
        };
        // Nearest rings first; once the nearest are known to be nearer than anyone still unvisited,
        // and the touching distance is covered, the rest cannot change the lists.
        const int rings = static_cast<int>(std::ceil(range / NavCrowdGrid::kCell));
        for (int ring = 0; ring <= rings; ++ring) {
            grid.QueryRing(p.x, p.z, ring, visit);
            const float covered = static_cast<float>(ring) * NavCrowdGrid::kCell;
            if (covered >= contactReach && a.nneis == kMaxNeighbours &&
                a.neiDist[kMaxNeighbours - 1] <= covered)
                break;
        }
    }
}

// Along the corridor towards the next corner; braking on the last stretch, halting where the
// destination is near enough.
void NavCrowd::Impl::Steer(float dt) {
    for (int id : active) {
        Agent& a = At(id);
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
        if (a.ncorners == 0) {
            // The corridor drops its end once within a centimetre; the last of the way is straight on.
            const float* end = a.corridor.getTarget();
            std::copy(end, end + 3, a.corners);
            a.cornerFlags[0] = DT_STRAIGHTPATH_END;
            a.cornerPolys[0] = a.corridor.getLastPoly();
            a.ncorners = 1;
        }
        a.endInSight = (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        float remaining = 0;
        Vec3 prev = a.st.position;
        for (int i = 0; i < a.ncorners; ++i) {
            const Vec3 c = V(&a.corners[i * 3]);
            remaining += Dist2D(prev, c);
            prev = c;
        }
        float toTarget = remaining;
        if (!a.endInSight) toTarget += Dist2D(prev, V(a.corridor.getTarget()));
        a.st.distanceToTarget = toTarget + Dist2D(V(a.corridor.getTarget()), a.targetPos);
        a.st.haltDistance = a.HaltDistance();
        if (a.st.stopped) continue;
        if (a.endInSight && remaining <= a.st.haltDistance) continue;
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
}

// Avoidance of the neighbours that have right of way, and of the mesh edges.
void NavCrowd::Impl::Avoid() {
    for (int id : active) {
        Agent& a = At(id);
        a.nvel = a.dvel;
        if (!a.st.onMesh || a.nneis == 0 || glm::length(a.dvel) < 0.01f) continue;
        avoid->reset();
        for (int i = 0; i < a.nneis; ++i) {
            const Agent& o = At(a.neis[i]);
            // The avoidance shares each dodge between both agents; one that gives way alone sees the
            // other's velocity set so that the shared dodge is all its own.
            Vec3 vel = o.st.velocity;
            if (o.p.priority < a.p.priority || o.atRest) vel = o.st.velocity * 2.0f - a.st.velocity;
            avoid->addCircle(&o.st.position.x, o.p.radius, &vel.x, &o.dvel.x);
        }
        for (int i = 0; i < a.boundary.getSegmentCount(); ++i) {
            const float* s = a.boundary.getSegment(i);
            if (dtTriArea2D(&a.st.position.x, s, s + 3) < 0.0f) continue;
            avoid->addSegment(s, s + 3);
        }
        float nvel[3];
        avoid->sampleVelocityAdaptive(&a.st.position.x, a.p.radius, a.p.maxSpeed, &a.st.velocity.x, &a.dvel.x,
                                      nvel, &avoidParams);
        a.nvel = V(nvel);
    }
}

// Velocities change at most by the acceleration; nobody passes its destination, and one that
// reaches it this update lands on it exactly.
void NavCrowd::Impl::Accelerate(float dt) {
    for (int id : active) {
        Agent& a = At(id);
        if (!a.st.onMesh) continue;
        Vec3 dv = a.nvel - a.st.velocity;
        dv.y = 0;
        const float ds = glm::length(dv);
        const float maxDelta = a.p.maxAcceleration * dt;
        if (ds > maxDelta) dv *= maxDelta / ds;
        a.st.velocity += dv;
        if (glm::length(a.st.velocity) < 1e-4f) a.st.velocity = Vec3(0);
        a.npos = a.st.position + a.st.velocity * dt;
        if (a.target == Agent::Target::Valid && a.endInSight && a.ncorners == 1) {
            const Vec3 end = V(a.corners);
            const float toEnd = Dist2D(end, a.st.position);
            const float len = glm::length(a.st.velocity) * dt;
            if (len > 0 && len >= toEnd) {
                a.npos = Vec3(end.x, a.st.position.y, end.z);
                a.st.velocity = (a.npos - a.st.position) / dt;
                a.st.velocity.y = 0;
            }
        }
    }
}

// Agents do not overlap. Each touching pair moves apart, pair by pair: by right of way (the higher
// priority number gives way alone; equal numbers share it), and someone standing is walked around,
// unless the walker's number is lower and it is held up there: then it nudges them aside.
void NavCrowd::Impl::ResolveCollisions() {
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (const auto& [ia, ib] : contacts) {
            Agent& a = At(ia);
            Agent& b = At(ib);
            Vec3 diff = a.npos - b.npos;
            diff.y = 0;
            const float d2 = diff.x * diff.x + diff.z * diff.z;
            const float rsum = (a.p.radius + b.p.radius) * kCollisionSlop;
            if (d2 >= rsum * rsum) continue;
            float shareA = 0.5f;
            bool nudge = false;
            if (a.atRest != b.atRest) {
                const Agent& standing = a.atRest ? a : b;
                const Agent& walking = a.atRest ? b : a;
                nudge = standing.p.priority > walking.p.priority && walking.heldTime >= kHeldBeforeNudging;
                shareA = (&standing == &a) == nudge ? 1.0f : 0.0f;
            } else if (a.p.priority != b.p.priority) {
                shareA = a.p.priority > b.p.priority ? 1.0f : 0.0f;
            }
            const float d = std::sqrt(d2);
            float pen = rsum - d;
            if (d < 1e-4f) {
                // On top of each other: apart sideways to the way they go, or along x.
                diff = Vec3(-a.dvel.z, 0, a.dvel.x);
                if (glm::length(diff) < 1e-4f) diff = Vec3(1, 0, 0);
                diff = glm::normalize(diff);
            } else {
                diff /= d;
            }
            if (nudge) {
                // Aside, out of the walker's way, rather than pushed on ahead of it.
                const Agent& walking = a.atRest ? b : a;
                const Vec3 heading =
                    glm::length(walking.dvel) > 1e-4f ? glm::normalize(walking.dvel) : Vec3(0);
                const Vec3 away = &walking == &a ? -diff : diff;  // from the walker to the one standing
                Vec3 side(-heading.z, 0, heading.x);
                if (glm::dot(side, away) < 0) side = -side;
                const Vec3 push = glm::normalize(away + side * 2.0f);
                diff = &walking == &a ? -push : push;
            }
            pen *= kCollisionResolve;
            a.npos += diff * (pen * shareA);
            b.npos -= diff * (pen * (1.0f - shareA));
        }
    }
}

// Along the mesh to the new positions.
void NavCrowd::Impl::MoveAlongMesh(float dt) {
    for (int id : active) {
        Agent& a = At(id);
        if (!a.st.onMesh) continue;
        a.corridor.movePosition(&a.npos.x, query, &a.filter);
        const Vec3 moved = V(a.corridor.getPos());
        if (Dist2D(moved, a.npos) > 1e-3f) {
            // Held back by the mesh edge: keep only the velocity that was possible.
            Vec3 v = (moved - a.st.position) / dt;
            v.y = 0;
            if (glm::length(v) < glm::length(a.st.velocity)) a.st.velocity = v;
        }
        a.st.position = moved;
        a.st.desiredVelocity = a.dvel;
        const float wanted = glm::length(a.dvel);
        if (wanted > 0.1f && glm::length(a.st.velocity) < 0.25f * wanted)
            a.heldTime += dt;
        else
            a.heldTime = 0;
    }
}

}  // namespace engine
