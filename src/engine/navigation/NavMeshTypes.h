#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Navigation areas are numbered 0..15; an agent's area mask says which it may walk on.
constexpr int NavAreaCount = 16;
constexpr std::uint32_t NavAllAreas = 0xFFFFu;

struct NavMeshHit {
    Vec3 position{0};
    float distance = 0;
    int area = 0;
    bool hit = false;
};

// How the mesh is built; lengths in world units, angles in degrees.
struct NavBuildSettings {
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentHeight = 1.8f;
    float agentRadius = 0.35f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.0f;
    int tileSize = 64;  // cells per tile side
    float maxSimplificationError = 1.3f;
    int maxObstacles = 256;
    int maxAgents = 512;
    int workerThreads = 4;  // 0 or 1: build on the calling thread
};

// Level geometry for a build: boxes (solid, any rotation) and triangle meshes, each either a surface
// to walk on (its top) or a solid block nobody walks on.
struct NavGeometry {
    struct Box {
        Vec3 center{0};
        Vec3 halfExtents{0.5f};
        Quat rotation{1, 0, 0, 0};
        bool walkable = true;
        int area = 0;
    };
    struct Mesh {
        std::vector<Vec3> vertices;  // world space
        std::vector<int> indices;    // three per triangle
        bool walkable = true;
        int area = 0;
    };
    std::vector<Box> boxes;
    std::vector<Mesh> meshes;
    bool Empty() const { return boxes.empty() && meshes.empty(); }
};

// Raised by the progress watchdog: an agent with a path got less than its minimumProgress closer to
// its target within its progressWindowSeconds. target is where it was sent (on the mesh).
struct NavProgressStall {
    std::string name;
    Vec3 position{0};
    Vec3 target{0};
};

// Tile rebuilds of the tile cache as obstacles carve: how many, their time, and the most one frame
// spent on them.
struct NavTileUpdateStats {
    long long updates = 0;
    double milliseconds = 0;
    double longestFrameMilliseconds = 0;
};

struct NavBuildStats {
    double milliseconds = 0;
    int tiles = 0;
    int polygons = 0;
    bool ok = false;
};

}  // namespace engine
