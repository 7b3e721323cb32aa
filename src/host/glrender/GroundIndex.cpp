#include "host/glrender/GroundIndex.h"

#include <algorithm>
#include <cmath>

namespace snowroll::gl {
namespace {

constexpr float kCell = 4;            // metres
constexpr int64_t kMostCells = 4096;  // a top over more cells than this is checked for every point

// Far-off coordinates share the outermost cells rather than overflow.
int64_t CellOf(float coordinate) {
    return static_cast<int64_t>(std::clamp(std::floor(coordinate / kCell), -1e15f, 1e15f));
}

}  // namespace

void GroundIndex::Clear() {
    tops_.clear();
    huge_.clear();
    for (auto& bucket : buckets_) bucket.clear();
}

void GroundIndex::Add(const GroundTop& top) { tops_.push_back(top); }

size_t GroundIndex::BucketOf(int64_t cellX, int64_t cellZ) const {
    const uint64_t hash =
        static_cast<uint64_t>(cellX) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cellZ) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(hash >> 20) & (buckets_.size() - 1);
}

void GroundIndex::Build() {
    // About two buckets a top, a power of two; kept between frames with their room.
    size_t wanted = 64;
    while (wanted < 2 * tops_.size()) wanted *= 2;
    if (buckets_.size() < wanted) buckets_.resize(wanted);
    for (uint32_t i = 0; i < tops_.size(); ++i) {
        const GroundTop& top = tops_[i];
        if (!std::isfinite(top.lo.x + top.hi.x + top.lo.z + top.hi.z)) {
            huge_.push_back(i);
            continue;
        }
        const int64_t x0 = CellOf(top.lo.x), x1 = CellOf(top.hi.x), z0 = CellOf(top.lo.z), z1 = CellOf(top.hi.z);
        if (x1 < x0 || z1 < z0) continue;  // an empty footprint holds no point
        if (x1 - x0 >= kMostCells || z1 - z0 >= kMostCells || (x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) {
            huge_.push_back(i);
            continue;
        }
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t z = z0; z <= z1; ++z) buckets_[BucketOf(x, z)].push_back(i);
    }
}

float GroundIndex::HeightBelow(Vector3 point) const {
    float best = -1e9f;
    const auto consider = [&](uint32_t i) {
        const GroundTop& g = tops_[i];
        if (point.x >= g.lo.x && point.x <= g.hi.x && point.z >= g.lo.z && point.z <= g.hi.z &&
            g.hi.y <= point.y + 0.3f)
            best = std::max(best, g.hi.y);
    };
    for (uint32_t i : huge_) consider(i);
    if (!buckets_.empty() && !std::isnan(point.x) && !std::isnan(point.z))
        for (uint32_t i : buckets_[BucketOf(CellOf(point.x), CellOf(point.z))]) consider(i);
    return best > -1e8f ? best : point.y;
}

}  // namespace snowroll::gl
