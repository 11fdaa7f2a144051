#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavMeshTypes.h"

namespace engine {

class NavAgent;
class NavObstacle;
class SceneObject;
class NavCrowd;
struct NavMeshData;

// The engine's navigation: one mesh built from the level's static geometry, in tiles that rebuild
// around NavObstacle boxes, and the crowd of NavAgents walking it. The crowd moves once per frame
// (frame step 5); obstacles carve within the frame they are enabled, moved or disabled.
//
// A NavMeshSurface builds the mesh when its level is created; without one, the mesh is built from
// the static colliders of a newly loaded scene (when there are any and buildOnSceneLoad is set).
class NavigationWorld : public EngineService {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    // The current engine's navigation, or null when it has none.
    static NavigationWorld* Current();

    const char* ServiceName() const override { return "Navigation"; }
    void Advance(float dt, float unscaledDt) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    NavBuildSettings settings;
    bool buildOnSceneLoad = true;
    // Tiles a frame may rebuild around obstacles (each well under a millisecond); the rest wait a
    // frame. A mesh build carves all at once.
    int maxTileRebuildsPerFrame = 8;

    // Replaces the mesh; agents are put back onto the new one. False when nothing walkable was built.
    bool Build(const NavGeometry& geometry);
    // The geometry of the static colliders under root (the loaded scenes when null): enabled,
    // not triggers, not moving with a body, a controller, an agent or an obstacle, on the mask's layers.
    static NavGeometry CollectGeometry(SceneObject* root, LayerMask layers = AllLayers);
    void Clear();
    bool HasMesh() const { return _mesh != nullptr; }
    const NavBuildStats& LastBuild() const { return _lastBuild; }

    // The nearest mesh point within maxDistance of the point, on the given areas.
    bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance,
                        std::uint32_t areaMask = NavAllAreas) const;
    std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) const;
    // Corner points of the shortest path; false when there is none (a partial path ends nearest).
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                       std::uint32_t areaMask = NavAllAreas) const;

    std::size_t AgentCount() const { return _agents.size(); }
    // Of those, the agents riding the crowd; the rest wait for a place (settings.maxAgents).
    std::size_t AgentsOnCrowd() const;
    // Time spent in the last crowd update, and in all of them.
    double LastCrowdMilliseconds() const { return _lastCrowdMs; }
    // Tile rebuilds around obstacles since start-up.
    const NavTileUpdateStats& TileUpdates() const { return _tileStats; }
    bool TilesPending() const { return _tilesDirty; }

    // Every agent's progress watchdog firing, after the agent's own OnNoProgress.
    Event<NavAgent&, const NavProgressStall&> OnAgentNoProgress;
    std::size_t ProgressStallCount() const { return _progressStalls; }

    // Engine-internal: the crowd the agents ride, null without a mesh.
    NavCrowd* Crowd() const { return _crowd.get(); }

private:
    friend class NavAgent;
    friend class NavObstacle;

    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    void AddObstacle(NavObstacle& obstacle);
    void RemoveObstacle(NavObstacle& obstacle);
    void CarveObstacle(NavObstacle& obstacle);
    void UncarveObstacle(NavObstacle& obstacle);
    void UpdateTiles(bool budgeted = true);
    void SyncAgents(float dt);
    // Advances the agent's progress watchdog; true when a window ran out without enough progress.
    bool WatchProgress(NavAgent& agent, float dt);

    std::unique_ptr<NavMeshData> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    std::vector<NavAgent*> _agents;
    std::vector<NavObstacle*> _obstacles;
    NavBuildStats _lastBuild;
    bool _tilesDirty = false;
    bool _builtForScene = false;
    double _lastCrowdMs = 0;
    double _frameTileMs = 0;
    int _frameTileRebuilds = 0;
    NavTileUpdateStats _tileStats;
    std::size_t _progressStalls = 0;
    bool _slotFreed = false;
};

// Short forms on the current engine's navigation.
class NavMesh {
public:
    static bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance,
                               std::uint32_t areaMask = NavAllAreas);
    static bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                              std::uint32_t areaMask = NavAllAreas);
};

}  // namespace engine
