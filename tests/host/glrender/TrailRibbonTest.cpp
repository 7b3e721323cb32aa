#include <gtest/gtest.h>

#include <cmath>

#include "host/glrender/TrailRibbon.h"

namespace snowroll::gl {
namespace {

// A path laid every 0.25 m along 3 m runs joined by sharp turns (degrees,
// positive to the right), as a racer swinging its ball leaves it.
std::vector<RibbonSample> Path(std::vector<float> turns, float halfWidth) {
    std::vector<RibbonSample> samples;
    Vector3 at(0), heading(0, 0, 1);
    samples.push_back({at, halfWidth, 1});
    turns.push_back(0);
    for (float turn : turns) {
        for (int step = 0; step < 12; ++step) {
            at += heading * 0.25f;
            samples.push_back({at, halfWidth, 1});
        }
        const float a = glm::radians(turn);
        heading = {heading.x * std::cos(a) + heading.z * std::sin(a), 0,
                   -heading.x * std::sin(a) + heading.z * std::cos(a)};
    }
    return samples;
}

struct Piece {
    RibbonVertex nearLeft, nearRight, farRight, farLeft;
};

std::vector<Piece> Pieces(const std::vector<RibbonVertex>& triangles) {
    std::vector<Piece> pieces;
    for (size_t i = 0; i + 5 < triangles.size(); i += 6)
        pieces.push_back({triangles[i], triangles[i + 1], triangles[i + 2], triangles[i + 5]});
    return pieces;
}

// Seen from above (Y up), the signed area of a ground triangle.
float Winding(Vector3 a, Vector3 b, Vector3 c) { return glm::cross(b - a, c - a).y; }

// The sharpest bend of one edge of the ribbon, spots where it holds still skipped.
float SharpestBend(const std::vector<Piece>& pieces, bool leftEdge) {
    std::vector<Vector3> edge;
    for (const Piece& p : pieces)
        for (const RibbonVertex& v : {leftEdge ? p.nearLeft : p.nearRight, leftEdge ? p.farLeft : p.farRight})
            if (edge.empty() || glm::distance(edge.back(), v.position) > 1e-5f) edge.push_back(v.position);
    float sharpest = 0;
    for (size_t i = 1; i + 1 < edge.size(); ++i) {
        const Vector3 u = glm::normalize(edge[i] - edge[i - 1]), v = glm::normalize(edge[i + 1] - edge[i]);
        sharpest = std::max(sharpest, glm::degrees(std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f))));
    }
    return sharpest;
}

struct Case {
    const char* name;
    std::vector<float> turns;
    float halfWidth;
};

// Sharp turns with the ball's width: pieces meet on a shared edge and never
// turn over; where a single turn is taken, its outer edge runs round.
TEST(TrailRibbon, TurnsBendTheRibbonWithoutTeethOrFolds) {
    const Case cases[] = {{"right angle to the right", {90}, 0.5f},
                          {"sharp turn to the left with a wide ball", {-120}, 2.0f},
                          {"hairpin", {170}, 1.0f},
                          {"zigzag", {90, -90, 90}, 1.0f},
                          {"wide ball in a sharp zigzag", {-120, 120, -120}, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = Pieces(BuildTrailRibbon(Path(c.turns, c.halfWidth)));
        ASSERT_FALSE(pieces.empty());
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            EXPECT_LT(glm::distance(pieces[i].farLeft.position, pieces[i + 1].nearLeft.position), 1e-5f) << i;
            EXPECT_LT(glm::distance(pieces[i].farRight.position, pieces[i + 1].nearRight.position), 1e-5f) << i;
        }
        int turnedOver = 0;
        for (const Piece& p : pieces) {
            // The ribbon runs along +Z first with left at -X: its triangles wind one way.
            turnedOver += Winding(p.nearLeft.position, p.nearRight.position, p.farRight.position) > 1e-6f;
            turnedOver += Winding(p.nearLeft.position, p.farRight.position, p.farLeft.position) > 1e-6f;
        }
        EXPECT_EQ(turnedOver, 0);
        if (c.turns.size() == 1) {
            EXPECT_LT(SharpestBend(pieces, c.turns[0] > 0), 35) << "the outer edge runs round";
        }
    }
}

TEST(TrailRibbon, KeepsItsEndsWidthAndFade) {
    std::vector<RibbonSample> samples = Path({}, 0.75f);
    for (size_t i = 0; i < samples.size(); ++i) samples[i].alpha = static_cast<float>(i) / (samples.size() - 1);
    const auto pieces = Pieces(BuildTrailRibbon(samples));
    ASSERT_FALSE(pieces.empty());
    const Piece& head = pieces.back();
    EXPECT_LT(glm::distance((head.farLeft.position + head.farRight.position) * 0.5f, samples.back().position), 1e-5f)
        << "the newest end stays at the ball";
    for (const Piece& p : pieces) EXPECT_NEAR(glm::distance(p.nearLeft.position, p.nearRight.position), 1.5f, 1e-4f);
    EXPECT_NEAR(pieces.front().nearLeft.alpha, 0, 1e-6f);
    EXPECT_NEAR(head.farRight.alpha, 1, 1e-6f);
    EXPECT_TRUE(BuildTrailRibbon({samples[0], samples[0]}).empty()) << "one spot lays nothing";
}

// A straight run with an even fade is one long piece; an uneven fade keeps
// the pieces it needs, and the fade across the ribbon's length stays true to
// the samples.
TEST(TrailRibbon, LaysStraightRunsInLongPieces) {
    std::vector<RibbonSample> samples = Path({}, 0.5f);
    for (size_t i = 0; i < samples.size(); ++i) samples[i].alpha = static_cast<float>(i) / (samples.size() - 1);
    EXPECT_EQ(Pieces(BuildTrailRibbon(samples)).size(), 1u);

    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / (samples.size() - 1);
        samples[i].alpha = t * t * (3 - 2 * t);
    }
    const auto pieces = Pieces(BuildTrailRibbon(samples));
    EXPECT_GT(pieces.size(), 2u);
    EXPECT_LT(pieces.size(), samples.size() - 1);
    for (const RibbonSample& s : samples) {
        for (const Piece& p : pieces) {
            const float nearZ = p.nearLeft.position.z, farZ = p.farLeft.position.z;
            if (s.position.z < nearZ - 1e-4f || s.position.z > farZ + 1e-4f) continue;
            const float t = farZ > nearZ ? (s.position.z - nearZ) / (farZ - nearZ) : 0;
            EXPECT_NEAR(p.nearLeft.alpha + (p.farLeft.alpha - p.nearLeft.alpha) * t, s.alpha, 0.02f) << s.position.z;
        }
    }
}

}  // namespace
}  // namespace snowroll::gl
