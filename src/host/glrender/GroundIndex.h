#pragma once
// The tops of what shadows and trails lie on, filed by square cells of the
// ground plane, so finding the ground under a point looks only at the tops
// over its cell instead of at every box in the scene.
#include <cstdint>
#include <vector>

#include "host/core/Math.h"

namespace snowroll::gl {

// The top of something a shadow or a trail can lie on.
struct GroundTop {
    Vector3 lo, hi;
};

class GroundIndex {
public:
    void Clear();
    void Add(const GroundTop& top);
    // Files the tops added since Clear; call before HeightBelow.
    void Build();
    // The highest top under a point (its footprint holds the point, and it is
    // no more than 0.3 above it); nothing found: the point's own height.
    float HeightBelow(Vector3 point) const;
    size_t size() const { return tops_.size(); }

private:
    size_t BucketOf(int64_t cellX, int64_t cellZ) const;

    std::vector<GroundTop> tops_;
    std::vector<uint32_t> huge_;  // tops too wide to file, checked for every point
    std::vector<std::vector<uint32_t>> buckets_;
};

}  // namespace snowroll::gl
