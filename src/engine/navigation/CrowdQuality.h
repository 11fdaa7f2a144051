#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// How well a crowd keeps its members apart, gathered one frame at a time: overlaps (centres closer
// than the sum of the radii), deep overlaps (closer than deepShare of it) among the pairs in range
// (closer than twice the sum), the closest any two came, and the longest time a pair stayed closer
// than closeShare of the sum. Ground-plane distances; all pairs are looked at.
class CrowdQuality {
public:
    struct Member {
        Vec3 position{0};
        float radius = 0;
    };
    float deepShare = 0.35f;
    float closeShare = 0.6f;

    void AddFrame(const std::vector<Member>& members, float dt);

    long Frames() const { return _frames; }
    double OverlappingPairsPerFrame() const { return _frames ? double(_overlaps) / double(_frames) : 0; }
    long DeepOverlaps() const { return _deep; }
    long PairsInRange() const { return _inRange; }
    double DeepOverlapShare() const { return _inRange ? double(_deep) / double(_inRange) : 0; }
    float MinimumDistance() const { return _minDistance; }
    // The smallest distance over the sum of the radii.
    float MinimumDistanceShare() const { return _minShare; }
    float LongestCloseSeconds() const { return _longestClose; }

private:
    long _frames = 0;
    long _overlaps = 0;
    long _deep = 0;
    long _inRange = 0;
    float _minDistance = 1e9f;
    float _minShare = 1e9f;
    float _longestClose = 0;
    // How long each pair has been close, by member indices.
    std::map<std::pair<int, int>, float> _close;
};

}  // namespace engine
