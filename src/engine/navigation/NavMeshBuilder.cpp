/*
 * Turns boxes and triangle meshes into a tiled Detour navigation mesh, kept with the tile cache it
 * is built from. The geometry is measured and cut into square tiles, worker threads rasterise each
 * tile with Recast into layers, and one thread then adds the layers to the cache and has it build
 * the mesh tiles. Workers share only read-only geometry, a stateless compressor and an atomic tile
 * counter; each writes its own result slot. Cache, mesh and query must be set up before the layers
 * are added, and every failure returns null.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Sizes the cache and mesh tables, and BuildTile drops layers beyond it, so both sides must use
// the same number.
constexpr int kMaxLayersPerTile = 8;
// 2^11 tiles of up to 8 layers each fill the 14 bits of tile index that a Detour id gives them.
constexpr long long kMaxTiles = 1 << 11;

// Tiles are small and built once: no compression is worth its time here.
struct PassThroughCompressor : dtTileCacheCompressor {
    // The copy is as long as its source, so the exact input size is enough room.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    // Checks the room before copying, as compress does; the size reported is the stored size,
    // since nothing shrinks on the way in.
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Polygons keep their area; the flags are the area's bit, which is what agents' area masks test.
struct AreaFlagsProcess : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            const int code = polyAreas[i];
            // Codes are stored one above their area, which leaves 0 for blocked cells. Code 3
            // becomes area 2 with flag 1 << 2 = 4; a code outside 1 to NavAreaCount falls back to
            // area 0 with flag 1.
            const int area = code >= 1 && code <= NavAreaCount ? code - 1 : 0;
            polyAreas[i] = static_cast<unsigned char>(area);
            polyFlags[i] = static_cast<unsigned short>(1u << area);
        }
    }
};

// Flat arrays in the shape Recast takes: three floats a vertex, three indices and one area a
// triangle. The bounds start inside out, so the first vertex sets both ends.
struct Triangles {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<unsigned char> areas;  // the area code when walkable, 0 when blocking
    Vec3 min{1e30f}, max{-1e30f};
};

// The pointers are plain Detour allocations that nothing here frees: whoever takes a result must
// hand each to the tile cache or release it with dtFree.
struct TileResult {
    std::vector<std::pair<unsigned char*, int>> layers;
};

// The y of the turned up axis is the cosine of the tilt, so about 0.8 degrees still passes.
// Turning about the vertical does not matter, but a box turned upside down fails and is treated as
// triangles.
bool IsUpright(const Quat& q) {
    const Vec3 up = q * Vec3(0, 1, 0);
    return up.y > 0.9999f;
}

// Bits 0, 1 and 2 of the index pick the positive side in x, y and z: corner 5 is (+, -, +). The
// box triangle table in Builder relies on this numbering.
void BoxCorners(const NavGeometry::Box& b, Vec3 out[8]) {
    for (int i = 0; i < 8; ++i) {
        const Vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        out[i] = b.center + b.rotation * (s * b.halfExtents);
    }
}

// Appends one mesh to the shared arrays, shifting its indices by the vertices already there: after
// 8 vertices, its index 2 is stored as 10. One or two indices left over at the end are ignored.
void AddTriangles(Triangles& t, const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                  unsigned char area) {
    const int base = static_cast<int>(t.vertices.size() / 3);
    for (const Vec3& v : vertices) {
        t.vertices.insert(t.vertices.end(), {v.x, v.y, v.z});
        t.min = glm::min(t.min, v);
        t.max = glm::max(t.max, v);
    }
    const int count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Tested before the shift, because a bad index could otherwise land on a vertex of another
        // mesh. Only that triangle is dropped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        t.indices.insert(t.indices.end(), {base + a, base + b, base + c});
        t.areas.push_back(area);
    }
}

class Builder {
public:
    // Measures all the geometry, gathers what must be rasterised as triangles and converts the
    // agent's sizes to cells, so that BuildTile can run on many threads without changing anything.
    Builder(const NavGeometry& geometry, const NavBuildSettings& s) : _geometry(geometry), _s(s) {
        Vec3 min(1e30f), max(-1e30f);
        for (const auto& b : geometry.boxes) {
            Vec3 corners[8];
            BoxCorners(b, corners);
            for (const Vec3& c : corners) {
                min = glm::min(min, c);
                max = glm::max(max, c);
            }
            if (!IsUpright(b.rotation)) {
                // Each triangle winds so that its normal points out of the box. The slope test
                // reads that normal, so a reversed top would count as facing down and not be
                // walkable.
                static const std::vector<int> kBoxTriangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6,
                                                               0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7,
                                                               0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
                AddTriangles(_slanted, std::vector<Vec3>(corners, corners + 8), kBoxTriangles,
                             b.walkable ? AreaCode(b.area) : 0);
            }
        }
        for (const auto& m : geometry.meshes) {
            AddTriangles(_slanted, m.vertices, m.indices, m.walkable ? AreaCode(m.area) : 0);
            for (const Vec3& v : m.vertices) {
                min = glm::min(min, v);
                max = glm::max(max, v);
            }
        }
        // Room below the lowest point and an agent's height above the highest keep all surfaces
        // inside the vertical range of the grid.
        _min = min - Vec3(0, 0.5f, 0);
        _max = max + Vec3(0, s.agentHeight + 0.5f, 0);
        // Each size rounds to the cautious side: with cells 0.25 high, a height of 1.8 needs 8
        // cells (7.2 rounded up), while a climb of 0.4 allows only 1 (1.6 rounded down).
        _walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        _walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        _walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        // Extra cells around each tile let erosion and the filters see the neighbouring geometry;
        // without them, tile edges would be treated as the end of the world.
        _border = _walkableRadius + 3;
        const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
        // Counted in doubles: a block absurdly far out must give a huge count, not an overflow.
        auto tiles = [&](float extent) {
            const double n = std::ceil(static_cast<double>(extent) / tileWorld);
            // At least one tile even for geometry with no extent. Infinite or NaN extents become a
            // billion, which BuildNavMesh then refuses.
            return std::isfinite(n) ? static_cast<int>(std::clamp(n, 1.0, 1e9)) : 1'000'000'000;
        };
        _tilesX = tiles(_max.x - _min.x);
        _tilesZ = tiles(_max.z - _min.z);
    }

    int TilesX() const { return _tilesX; }
    int TilesZ() const { return _tilesZ; }
    const Vec3& Origin() const { return _min; }

    // Thread-safe: only reads the geometry.
    TileResult BuildTile(int tx, int tz, dtTileCacheCompressor& compressor) const {
        // Rasterises, filters, erodes and splits one tile into layers. If a Recast step fails the
        // result is empty, and the tile simply has no floor.
        TileResult result;
        rcContext ctx(false);
        const float cs = _s.cellSize, ch = _s.cellHeight;
        const int size = _s.tileSize + _border * 2;
        const float tileWorld = static_cast<float>(_s.tileSize) * cs;
        // The grid starts a border before the tile proper. With 48 cells of 0.1 and a border of 7,
        // tile 1 starts at 4.8 - 0.7 = 4.1 from the origin and is 62 cells wide.
        float bmin[3] = {_min.x + static_cast<float>(tx) * tileWorld - static_cast<float>(_border) * cs,
                         _min.y,
                         _min.z + static_cast<float>(tz) * tileWorld - static_cast<float>(_border) * cs};
        float bmax[3] = {bmin[0] + static_cast<float>(size) * cs, _max.y,
                         bmin[2] + static_cast<float>(size) * cs};

        rcHeightfield* hf = rcAllocHeightfield();
        if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, cs, ch)) {
            rcFreeHeightField(hf);
            return result;
        }
        const int maxSpan = static_cast<int>(std::floor((_max.y - _min.y) / ch));

        // Upright boxes go in as solid columns of cells: no hollow insides, exact tops.
        for (const auto& b : _geometry.boxes) {
            if (!IsUpright(b.rotation)) continue;
            const Vec3 ax = b.rotation * Vec3(1, 0, 0), az = b.rotation * Vec3(0, 0, 1);
            // Widened to at least one cell across: a wall 0.02 thick could otherwise pass between
            // the cell centres tested below and leave no trace.
            const float hx = std::max(b.halfExtents.x, cs * 0.5f), hz = std::max(b.halfExtents.z, cs * 0.5f);
            // Half the size of the upright rectangle around the turned box. At 45 degrees with
            // half sizes 2 and 1, it reaches 0.707 * 3, about 2.12, each way.
            const float rx = std::fabs(ax.x) * hx + std::fabs(az.x) * hz;
            const float rz = std::fabs(ax.z) * hx + std::fabs(az.z) * hz;
            const int x0 = std::max(0, static_cast<int>(std::floor((b.center.x - rx - bmin[0]) / cs)));
            const int x1 = std::min(size - 1, static_cast<int>(std::floor((b.center.x + rx - bmin[0]) / cs)));
            const int z0 = std::max(0, static_cast<int>(std::floor((b.center.z - rz - bmin[2]) / cs)));
            const int z1 = std::min(size - 1, static_cast<int>(std::floor((b.center.z + rz - bmin[2]) / cs)));
            // Clamping to the grid leaves the range inside out when the box misses this tile.
            if (x0 > x1 || z0 > z1) continue;
            // The bottom rounds down and the top up, so the column covers the box: from 0.5 to 1.3
            // above the grid floor with cells of 0.25 is cells 2 to 6.
            const int smin = std::clamp(
                static_cast<int>(std::floor((b.center.y - b.halfExtents.y - _min.y) / ch)), 0, maxSpan);
            const int smax = std::clamp(
                static_cast<int>(std::ceil((b.center.y + b.halfExtents.y - _min.y) / ch)), 0, maxSpan);
            // A box without thickness lying exactly on a cell boundary gives no span.
            if (smax <= smin) continue;
            const unsigned char area = b.walkable ? AreaCode(b.area) : RC_NULL_AREA;
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    const Vec3 p(bmin[0] + (static_cast<float>(x) + 0.5f) * cs, b.center.y,
                                 bmin[2] + (static_cast<float>(z) + 0.5f) * cs);
                    const Vec3 d = p - b.center;
                    // The loops cover the surrounding rectangle; measuring the cell centre along
                    // the box's own axes leaves out the corners that a turned box does not fill.
                    if (std::fabs(glm::dot(d, ax)) > hx || std::fabs(glm::dot(d, az)) > hz) continue;
                    // Overlapping spans in a column merge, and where their tops lie within the
                    // climb height the larger area value wins, so a walkable code beats a blocking
                    // 0.
                    rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(smin),
                              static_cast<unsigned short>(smax), area, _walkableClimb);
                }
            }
        }
        // Slanted boxes and meshes as triangles; walkable ones keep only the slopes agents can climb.
        if (!_slanted.indices.empty() && _slanted.max.x >= bmin[0] && _slanted.min.x <= bmax[0] &&
            _slanted.max.z >= bmin[2] && _slanted.min.z <= bmax[2]) {
            const int nt = static_cast<int>(_slanted.areas.size());
            std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
            // Recast only marks which triangles are flat enough, with its own area value. The loop
            // after it swaps the marks for the real area codes; the rest stay at 0 but are still
            // rasterised, so they block.
            rcMarkWalkableTriangles(&ctx, _s.agentMaxSlope, _slanted.vertices.data(),
                                    static_cast<int>(_slanted.vertices.size() / 3), _slanted.indices.data(),
                                    nt, areas.data());
            for (int i = 0; i < nt; ++i)
                areas[static_cast<std::size_t>(i)] =
                    areas[static_cast<std::size_t>(i)] ? _slanted.areas[static_cast<std::size_t>(i)] : 0;
            rcRasterizeTriangles(&ctx, _slanted.vertices.data(),
                                 static_cast<int>(_slanted.vertices.size() / 3), _slanted.indices.data(),
                                 areas.data(), nt, *hf, _walkableClimb);
        }

        // Runs first because it can make a blocked span walkable when it is a low step above a
        // walkable one; the next two can still take that back at ledges or under low ceilings.
        rcFilterLowHangingWalkableObstacles(&ctx, _walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, _walkableHeight, _walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, _walkableHeight, *hf);

        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        const bool compact =
            chf && rcBuildCompactHeightfield(&ctx, _walkableHeight, _walkableClimb, *hf, *chf);
        // The compact field is a separate copy of the open space, so the spans can go whether or
        // not it was built.
        rcFreeHeightField(hf);
        if (!compact) {
            rcFreeCompactHeightfield(chf);
            return result;
        }
        // Pulls walkable ground back from walls and edges by the agent's radius, so that a path
        // can treat the agent as a point. It must come before the split, which copies the areas.
        rcErodeWalkableArea(&ctx, _walkableRadius, *chf);
        rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
        // Given the border, the layers cover just the tile's own cells, and neighbouring tiles
        // meet without overlapping.
        const bool layered = lset && rcBuildHeightfieldLayers(&ctx, *chf, _border, _walkableHeight, *lset);
        rcFreeCompactHeightfield(chf);
        if (!layered) {
            rcFreeHeightfieldLayerSet(lset);
            return result;
        }
        for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // Detour's second tile coordinate runs along world z.
            header.ty = tz;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            // These fit in a byte because BuildNavMesh caps the tile size below 255 cells.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int dataSize = 0;
            // Packs header and cells into a new buffer, so the layer set can be freed after the
            // loop. A layer that fails is left out and the others are kept.
            if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                     layer.cons, &data, &dataSize)))
                continue;
            result.layers.emplace_back(data, dataSize);
        }
        rcFreeHeightfieldLayerSet(lset);
        return result;
    }

private:
    // Held by reference: the geometry must outlive the builder and stay unchanged while tiles are
    // built.
    const NavGeometry& _geometry;
    NavBuildSettings _s;
    Triangles _slanted;
    Vec3 _min{0}, _max{0};
    int _walkableHeight = 0, _walkableClimb = 0, _walkableRadius = 0, _border = 0;
    int _tilesX = 1, _tilesZ = 1;
};

// Smallest power of two not below v, by filling every bit under the highest one: 5 becomes 4, then
// 7, then 8. Stepping back first leaves exact powers as they are. It expects v to be at least 1.
unsigned NextPow2(unsigned v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Rounded down, so exact for the powers of two it is given here: 512 gives 9.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}

}  // namespace

// The tile cache keeps pointers to these, so they live on the heap beside it and must outlast it.
struct NavMeshData::Helpers {
    dtTileCacheAlloc alloc;
    PassThroughCompressor compressor;
    AreaFlagsProcess process;
};

NavMeshData::NavMeshData() : helpers(std::make_unique<Helpers>()) {}

// The query refers to the mesh and goes first. The helpers are a member, destroyed only after this
// body, so they are still there when the cache is freed. Parts that were never made are null,
// which Detour's free functions accept.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
}

// Returns null on any failure. The stats are reset first and filled in only once the tiles are
// built, so an early return leaves them at their defaults.
std::unique_ptr<NavMeshData> BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          NavBuildStats& stats) {
    const auto started = std::chrono::steady_clock::now();
    stats = {};
    if (geometry.Empty()) {
        Log::Warning("Navigation mesh not built: no geometry");
        return nullptr;
    }
    NavBuildSettings s = settings;
    s.cellSize = std::max(0.01f, s.cellSize);
    s.cellHeight = std::max(0.01f, s.cellHeight);
    // Keeps the tile plus both borders within 255 cells. With radius 0.35 and cells of 0.1 the
    // border is 4 + 3 = 7, so at most 241. It must use the same border formula as Builder.
    s.tileSize =
        std::clamp(s.tileSize, 16, 255 - 2 * (static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3));

    Builder builder(geometry, s);
    auto data = std::make_unique<NavMeshData>();
    data->settings = s;

    // Multiplied in 64 bits, since each side can be as much as a billion.
    const long long tiles = static_cast<long long>(builder.TilesX()) * builder.TilesZ();
    // Detour's set-up fails on counts like these and cannot then be freed cleanly: refuse them first.
    if (tiles > kMaxTiles) {
        Log::Error("Navigation mesh not built: the geometry spans " + std::to_string(builder.TilesX()) +
                   " x " + std::to_string(builder.TilesZ()) + " tiles, more than the " +
                   std::to_string(kMaxTiles) + " a mesh may hold; some geometry lies far outside the rest");
        return nullptr;
    }
    const int tileCount = static_cast<int>(tiles);
    // Tile and polygon numbers share 22 bits of an id. 50 tiles need 400 layers, rounded up to
    // 512: 9 bits for tiles, leaving 13, or 8192 polygons in each. The largest grid allowed leaves
    // 8 bits, or 256.
    const unsigned maxTiles = NextPow2(static_cast<unsigned>(tileCount * kMaxLayersPerTile));
    const unsigned tileBits = std::min(14u, Log2(maxTiles));
    const unsigned polyBits = 22 - tileBits;

    dtTileCacheParams tcparams{};
    // Cache and mesh take the same origin and tile size; otherwise the tiles built from the cache
    // would not fall on the mesh's grid.
    dtVcopy(tcparams.orig, &builder.Origin().x);
    tcparams.cs = s.cellSize;
    tcparams.ch = s.cellHeight;
    tcparams.width = s.tileSize;
    tcparams.height = s.tileSize;
    // The agent's sizes go in as world units here, not as the cell counts Builder uses.
    tcparams.walkableHeight = s.agentHeight;
    tcparams.walkableRadius = s.agentRadius;
    tcparams.walkableClimb = s.agentMaxClimb;
    tcparams.maxSimplificationError = s.maxSimplificationError;
    tcparams.maxTiles = tileCount * kMaxLayersPerTile;
    tcparams.maxObstacles = std::max(1, s.maxObstacles);

    data->cache = dtAllocTileCache();
    if (!data->cache ||
        dtStatusFailed(data->cache->init(&tcparams, &data->helpers->alloc, &data->helpers->compressor,
                                         &data->helpers->process))) {
        Log::Error("Navigation mesh: the tile cache could not be set up");
        // A tile cache whose set-up failed half way cannot be freed safely (its destructor walks tables
        // that were never made); with the counts checked above this is only a failed allocation.
        data->cache = nullptr;
        return nullptr;
    }
    dtNavMeshParams params{};
    dtVcopy(params.orig, &builder.Origin().x);
    params.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    params.tileHeight = static_cast<float>(s.tileSize) * s.cellSize;
    params.maxTiles = static_cast<int>(1u << tileBits);
    params.maxPolys = static_cast<int>(1u << polyBits);
    data->mesh = dtAllocNavMesh();
    if (!data->mesh || dtStatusFailed(data->mesh->init(&params))) {
        Log::Error("Navigation mesh: the mesh could not be set up");
        return nullptr;
    }
    data->query = dtAllocNavMeshQuery();
    if (!data->query || dtStatusFailed(data->query->init(data->mesh, 4096))) {
        Log::Error("Navigation mesh: the query could not be set up");
        return nullptr;
    }

    // Rasterise the tiles, several at a time.
    std::vector<TileResult> results(static_cast<std::size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        // Each increment hands out a tile once, so threads that draw easy tiles go on to take
        // more. Tiles run row by row: in a grid 5 wide, number 7 is x 2, z 1.
        for (int i = next++; i < tileCount; i = next++)
            results[static_cast<std::size_t>(i)] =
                builder.BuildTile(i % builder.TilesX(), i / builder.TilesX(), data->helpers->compressor);
    };
    const int threads = std::min(std::max(1, s.workerThreads), tileCount);
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i) pool.emplace_back(work);
        // Every worker must be done before the results are read below.
        for (auto& t : pool) t.join();
    }

    // Done on one thread, because adding tiles changes the shared cache and mesh. All layers of a
    // tile go in before it is built, since the build uses the layers the cache holds at that
    // moment.
    for (int i = 0; i < tileCount; ++i) {
        for (auto& [layer, size] : results[static_cast<std::size_t>(i)].layers) {
            // On success the cache owns the buffer and will free it; on failure it is still ours
            // to release.
            if (dtStatusFailed(data->cache->addTile(layer, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                dtFree(layer);
        }
        data->cache->buildNavMeshTilesAt(i % builder.TilesX(), i / builder.TilesX(), data->mesh);
    }

    int polygons = 0;
    const dtNavMesh* mesh = data->mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        // The table has a slot for every possible tile; unused ones have no header.
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) polygons += tile->header->polyCount;
    }
    stats.tiles = tileCount;
    stats.polygons = polygons;
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    stats.ok = polygons > 0;
    // Geometry that is all blocking, too steep or too narrow ends here. Returning null also frees
    // the finished but empty mesh, while the stats keep the tile count and time.
    if (!stats.ok) {
        Log::Warning("Navigation mesh built without any walkable polygon");
        return nullptr;
    }
    return data;
}

}  // namespace engine
