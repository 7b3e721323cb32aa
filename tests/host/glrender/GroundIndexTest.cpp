#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/glrender/GroundIndex.h"

namespace snowroll::gl {
namespace {

float ScanHeightBelow(const std::vector<GroundTop>& tops, Vector3 point) {
    float best = -1e9f;
    for (const GroundTop& g : tops)
        if (point.x >= g.lo.x && point.x <= g.hi.x && point.z >= g.lo.z && point.z <= g.hi.z &&
            g.hi.y <= point.y + 0.3f)
            best = std::max(best, g.hi.y);
    return best > -1e8f ? best : point.y;
}

// Small, large and level-sized boxes on both sides of the origin, some
// ending exactly on cell edges, asked about at their corners, their edges
// and at random points: the index finds what a scan of every top finds.
TEST(GroundIndexTest, FindsWhatAScanOfEveryTopFinds) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-60, 60), size(0.1f, 12), height(-2, 3);
    std::vector<GroundTop> tops = {{{-15, -1, -10}, {15, 0, 40}},           // the stage floor
                                   {{-4000, -9, -4000}, {4000, -8, 4000}},  // wider than the index files
                                   {{4, 0.5f, 8}, {8, 0.5f, 12}}};          // on cell edges
    for (int i = 0; i < 300; ++i) {
        const Vector3 lo(place(random), height(random), place(random));
        tops.push_back({lo, lo + Vector3(size(random), size(random) * 0.2f, size(random))});
    }
    GroundIndex index;
    for (const GroundTop& top : tops) index.Add(top);
    index.Build();

    std::vector<Vector3> points = {{4, 1, 8}, {8, 1, 12}, {8, 0.2f, 12}, {-4000, -7, 4000}, {0, 10, 0}};
    for (const GroundTop& top : tops)
        for (const Vector3 p : {top.lo, top.hi, Vector3(top.lo.x, top.hi.y, top.hi.z), (top.lo + top.hi) * 0.5f})
            points.push_back(p + Vector3(0, 0.1f, 0));
    for (int i = 0; i < 2000; ++i) points.push_back({place(random), height(random) + 1, place(random)});
    for (const Vector3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        ASSERT_EQ(index.HeightBelow(p), ScanHeightBelow(tops, p));
    }
}

// Each frame files its own tops: what was cleared is gone, and bad
// coordinates neither hide the ground nor stop the search.
TEST(GroundIndexTest, AFrameFindsOnlyItsOwnTops) {
    GroundIndex index;
    index.Add({{0, 0, 0}, {10, 2, 10}});
    index.Build();
    EXPECT_EQ(index.HeightBelow({5, 3, 5}), 2);
    index.Clear();
    index.Add({{0, 0, 0}, {10, 1, 10}});
    index.Add({{0, 0, 0}, {1e30f, 0.5f, 1e30f}});
    index.Add({{std::nanf(""), 0, 0}, {1, 9, 1}});
    index.Build();
    EXPECT_EQ(index.HeightBelow({5, 3, 5}), 1);
    EXPECT_EQ(index.HeightBelow({1e20f, 3, 1e20f}), 0.5f);
    EXPECT_EQ(index.HeightBelow({20, 3, -5}), 3) << "no ground: the point's own height";
    EXPECT_EQ(index.HeightBelow({std::nanf(""), 3, 5}), 3);
}

}  // namespace
}  // namespace snowroll::gl
