#pragma once
#include <memory>

#include "engine/navigation/NavMeshTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;

namespace engine {

// A built navigation mesh: the tiles, the tile cache that rebuilds them around obstacles, and a
// query object for the main thread. Engine-internal.
struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavBuildSettings settings;
    struct Helpers;
    std::unique_ptr<Helpers> helpers;  // allocator, compressor and mesh process of the tile cache
};

// Rasterises the geometry into tiles (on worker threads when the settings allow) and builds the mesh.
// Returns null, with a log line, when there is nothing to build or the build fails.
std::unique_ptr<NavMeshData> BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          NavBuildStats& stats);

// The Recast area code stored for a navigation area, and back.
inline unsigned char AreaCode(int area) {
    return static_cast<unsigned char>(1 + (area < 0 ? 0 : area >= NavAreaCount ? NavAreaCount - 1 : area));
}

}  // namespace engine
