#include "host/glrender/TrailRibbon.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace snowroll::gl {
namespace {

constexpr int kRounding = 2;        // corner-cutting passes
constexpr float kMinPiece = 1e-3f;  // metres; closer samples are one
constexpr float kMaxMitre = 2.0f;   // how far the inner side of a joint may reach, in half widths
constexpr float kJoinStep = 0.2f;   // radians the outer side of a joint turns at a time
constexpr float kStraySide = 0.01f; // metres a laid point may be off a straight piece
constexpr float kStrayFade = 0.01f; // and how far off its fade may be

RibbonSample Mix(const RibbonSample& a, const RibbonSample& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::mix(a.halfWidth, b.halfWidth, t), glm::mix(a.alpha, b.alpha, t)};
}

// Every point moves to the weighted mean of the path within its half width
// either side, so a turn is no tighter than the ribbon is wide; the window
// narrows toward the ends, which stay where they are.
std::vector<RibbonSample> Averaged(const std::vector<RibbonSample>& path) {
    std::vector<float> run(path.size(), 0);
    for (size_t i = 1; i < path.size(); ++i)
        run[i] = run[i - 1] + glm::distance(path[i - 1].position, path[i].position);
    std::vector<RibbonSample> out = path;
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const float window = std::min({path[i].halfWidth, run[i], run.back() - run[i]});
        if (window <= 0) continue;
        Vector3 sum(0);
        float weights = 0;
        for (size_t j = i; j-- > 0 && run[i] - run[j] < window;) {
            const float w = 1 - (run[i] - run[j]) / window;
            sum += path[j].position * w;
            weights += w;
        }
        for (size_t j = i; j < path.size() && run[j] - run[i] < window; ++j) {
            const float w = 1 - (run[j] - run[i]) / window;
            sum += path[j].position * w;
            weights += w;
        }
        out[i].position = sum / weights;
    }
    return out;
}

// Each pass replaces every piece by its points at a quarter and three quarters.
std::vector<RibbonSample> Rounded(std::vector<RibbonSample> path) {
    for (int pass = 0; pass < kRounding && path.size() > 2; ++pass) {
        std::vector<RibbonSample> next;
        next.reserve(path.size() * 2);
        next.push_back(path.front());
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            next.push_back(Mix(path[i], path[i + 1], 0.25f));
            next.push_back(Mix(path[i], path[i + 1], 0.75f));
        }
        next.push_back(path.back());
        path = std::move(next);
    }
    return path;
}

// How far a sample strays from the straight piece between two others: the
// worst of its distance to that line and its width and fade against theirs,
// each over what it may stray by.
float Stray(const RibbonSample& a, const RibbonSample& b, const RibbonSample& p) {
    const Vector3 along = b.position - a.position;
    const float length2 = glm::dot(along, along);
    const float t = length2 > 0 ? std::clamp(glm::dot(p.position - a.position, along) / length2, 0.0f, 1.0f) : 0.0f;
    const RibbonSample line = Mix(a, b, t);
    return std::max({glm::distance(p.position, line.position) / kStraySide,
                     std::abs(p.halfWidth - line.halfWidth) / kStraySide, std::abs(p.alpha - line.alpha) / kStrayFade});
}

// Keeps only the samples a straight piece cannot stand in for (splitting at the
// one that strays most, as long as one strays too far), so a straight run is a
// few long pieces: a software rasteriser shades a block of pixels once for
// every triangle that touches it, and thin slivers touch the same blocks many times.
std::vector<RibbonSample> Simplified(const std::vector<RibbonSample>& path) {
    if (path.size() < 3) return path;
    std::vector<bool> keep(path.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> spans{{0, path.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        size_t worst = first;
        float most = 1;
        for (size_t i = first + 1; i < last; ++i)
            if (const float stray = Stray(path[first], path[last], path[i]); stray > most) {
                most = stray;
                worst = i;
            }
        if (worst == first) continue;
        keep[worst] = true;
        spans.push_back({first, worst});
        spans.push_back({worst, last});
    }
    std::vector<RibbonSample> out;
    for (size_t i = 0; i < path.size(); ++i)
        if (keep[i]) out.push_back(path[i]);
    return out;
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// The ground direction from a to b; zero when they stand on one spot.
Vector3 Direction(const RibbonSample& a, const RibbonSample& b) {
    const Vector3 d = Flat(b.position - a.position);
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : Vector3(0);
}

// To the left of a ground direction (+Z forward, +X right, Y up).
Vector3 Left(Vector3 direction) { return {-direction.z, 0, direction.x}; }

// A ground direction turned to the right by an angle in radians.
Vector3 Turned(Vector3 d, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {d.x * c + d.z * s, 0, -d.x * s + d.z * c};
}

}  // namespace

std::vector<RibbonVertex> BuildTrailRibbon(const std::vector<RibbonSample>& samples) {
    std::vector<RibbonSample> path;
    for (const RibbonSample& s : samples)
        if (path.empty() || glm::length(Flat(s.position - path.back().position)) >= kMinPiece) path.push_back(s);
    if (path.size() < 2) return {};
    path = Simplified(Rounded(Averaged(path)));

    // 1. The edge pairs, one or more a joint.
    struct Joint {
        Vector3 left, right;
        float alpha;
        Vector3 along;
    };
    std::vector<Joint> joints;
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const RibbonSample& p = path[i];
        Vector3 in = Direction(path[i > 0 ? i - 1 : i], p), out = Direction(p, path[i + 1 < n ? i + 1 : i]);
        if (i == 0) in = out;
        if (i + 1 == n) out = in;
        const float turn = std::atan2(glm::cross(in, out).y, glm::dot(in, out));  // positive: to the right
        const Vector3 middle = Turned(in, turn / 2);
        // The inner side meets at the mitre point (within a limit); the outer
        // side sweeps round the joint in small steps.
        const float stretch = std::min(1.0f / std::max(std::cos(turn / 2), 1e-3f), kMaxMitre);
        const Vector3 inner = p.position + Left(middle) * (turn > 0 ? -1.0f : 1.0f) * (p.halfWidth * stretch);
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(turn) / kJoinStep)));
        for (int k = 0; k <= steps; ++k) {
            if (steps == 1 && k > 0) break;
            const Vector3 along = steps == 1 ? middle : Turned(in, turn * static_cast<float>(k) / steps);
            const float width = steps == 1 ? p.halfWidth * stretch : p.halfWidth;
            const Vector3 outer = p.position + Left(along) * (turn > 0 ? 1.0f : -1.0f) * width;
            joints.push_back(turn > 0 ? Joint{outer, inner, p.alpha, along} : Joint{inner, outer, p.alpha, along});
        }
    }

    // 2. An edge that would fall behind the last joint (the inside of a turn
    //    tighter than the ribbon is wide) holds still until the turn is over.
    for (size_t i = 1; i < joints.size(); ++i) {
        const Joint& last = joints[i - 1];
        Joint& next = joints[i];
        Vector3 ahead = Left(Flat(last.right - last.left));
        if (glm::dot(ahead, next.along) < 0) ahead = -ahead;
        if (glm::dot(Flat(next.left - last.left), ahead) <= 0) next.left = last.left;
        if (glm::dot(Flat(next.right - last.left), ahead) <= 0) next.right = last.right;
    }

    std::vector<RibbonVertex> out;
    out.reserve(joints.size() * 6);
    for (size_t i = 0; i + 1 < joints.size(); ++i) {
        const Joint &a = joints[i], &b = joints[i + 1];
        const RibbonVertex corners[4] = {
            {a.left, 0, a.alpha}, {a.right, 1, a.alpha}, {b.right, 1, b.alpha}, {b.left, 0, b.alpha}};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(corners[k]);
    }
    return out;
}

}  // namespace snowroll::gl
