#pragma once
// The ribbon a trail lays on the ground, built on the CPU. Its centre line is
// smoothed (each point averaged with the path within its half width, then the
// corners cut; the ends stay where they are), thinned to the points a straight
// piece cannot stand in for (within a centimetre and a hundredth of fade), and
// widened once per point, so neighbouring pieces share their joint edge: the
// inner side of a turn meets at the mitre point, the outer side sweeps round
// in small steps, and an edge that would fall behind the last joint in a tight
// turn waits there, so no piece turns over and no teeth show.
#include <vector>

#include "host/core/Math.h"

namespace snowroll::gl {

struct RibbonSample {
    Vector3 position;
    float halfWidth;
    float alpha;
};

struct RibbonVertex {
    Vector3 position;
    float across;  // 0 on the left edge, 1 on the right
    float alpha;
};

// Triangles, three vertices each, two a piece from the oldest sample on.
std::vector<RibbonVertex> BuildTrailRibbon(const std::vector<RibbonSample>& samples);

}  // namespace snowroll::gl
