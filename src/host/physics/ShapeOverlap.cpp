/*
 * Tests pairs of boxes, spheres and capsules for overlap, measures how far a sphere reaches into a
 * shape, and tests a shape against an axis-aligned box. A capsule is handled as a core segment
 * plus a radius, and a rotated box by moving the other shape into its frame, where it is
 * axis-aligned and centred on the origin. Most pairs then come down to a squared distance compared
 * with a squared sum of radii, so shapes that just touch count as overlapping. No state is kept
 * between calls.
 */
#include "host/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace snowroll::physics {
namespace {

// Compared with plain lengths in some places and squared lengths in others; against a squared
// length it stands for a length of about 0.001.
constexpr float kEpsilon = 1e-6f;

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Projects p onto the line and clamps to the ends. A segment too short to divide by counts as
    // the point a.
    const float t = len2 > kEpsilon ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

float PointSegmentDistanceSq(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 d = p - ClosestOnSegment(p, a, b);
    return glm::dot(d, d);
}

// Depth of a sphere into a ball of `reach` around the point `nearest`.
float DepthFromPoint(const Vector3& centre, float radius, const Vector3& nearest, float reach, Vector3& normal) {
    const Vector3 d = centre - nearest;
    const float distance = glm::length(d);
    // A centre lying on the nearest point gives no direction, so up is used instead of dividing by
    // zero.
    normal = distance > kEpsilon ? d / distance : Vector3(0, 1, 0);
    // Positive when overlapping, zero when touching, negative across a gap: radius 0.5, reach 1
    // and distance 1.2 give 0.3.
    return radius + reach - distance;
}

// Takes p relative to the box centre and along its axes. A point inside is unchanged by the clamp
// and gives zero.
float PointAabbDistanceSq(const Vector3& p, const Vector3& half) {
    const Vector3 clamped = glm::clamp(p, -half, half);
    const Vector3 d = p - clamped;
    return glm::dot(d, d);
}

// Slab test of a segment against a box centred on the origin.
bool SegmentHitsAabb(const Vector3& a, const Vector3& b, const Vector3& half) {
    // The stretch of the segment inside every slab so far; starting from 0 to 1 keeps hits beyond
    // its ends out.
    float t0 = 0, t1 = 1;
    const Vector3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this pair of faces, so the division is skipped: the segment is within
        // the slab all along or misses the box.
        if (std::fabs(d[i]) < kEpsilon) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        float near = (-half[i] - a[i]) / d[i];
        float far = (half[i] - a[i]) / d[i];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        // With half 1, x running from -2 to 2 is inside from 0.25 to 0.75. An empty stretch means
        // the slabs are never all occupied at once.
        if (t0 > t1) return false;
    }
    return true;
}

// Closest distance from a segment to a box centred on the origin: zero when the
// segment pierces it; otherwise an end of the segment or one of the box's
// twelve edges holds the closest pair.
float SegmentAabbDistanceSq(const Vector3& a, const Vector3& b, const Vector3& half) {
    // Needed first: a segment through the middle of two opposite faces has both ends outside and
    // touches no edge, so the checks below would report a gap.
    if (SegmentHitsAabb(a, b, half)) return 0;
    float best = std::min(PointAabbDistanceSq(a, half), PointAabbDistanceSq(b, half));
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes across this edge direction; their four sign pairs pick the four parallel
        // edges.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                Vector3 p(0), q(0);
                p[axis] = -half[axis];
                q[axis] = half[axis];
                p[u] = q[u] = su * half[u];
                p[v] = q[v] = sv * half[v];
                best = std::min(best, SegmentSegmentDistanceSq(a, b, p, q));
            }
    }
    return best;
}

struct Segment {
    Vector3 a, b;
};

// Ends of the core line only; callers add the radius. A zero half height makes both ends meet, and
// the capsule acts as a sphere.
Segment CapsuleSegment(const WorldShape& s) {
    const Vector3 d = s.AxisDirection() * s.halfHeight;
    return {s.position - d, s.position + d};
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    const Vector3 d = a.position - b.position;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool SphereCapsule(const WorldShape& sphere, const WorldShape& capsule) {
    const Segment seg = CapsuleSegment(capsule);
    const float r = sphere.radius + capsule.radius;
    return PointSegmentDistanceSq(sphere.position, seg.a, seg.b) <= r * r;
}

bool CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    const Segment sa = CapsuleSegment(a), sb = CapsuleSegment(b);
    const float r = a.radius + b.radius;
    return SegmentSegmentDistanceSq(sa.a, sa.b, sb.a, sb.b) <= r * r;
}

// Rotation keeps lengths, so distances measured in the box's frame hold in the world too.
Vector3 IntoBoxSpace(const WorldShape& box, const Vector3& p) {
    return glm::inverse(box.rotation) * (p - box.position);
}

bool BoxSphere(const WorldShape& box, const WorldShape& sphere) {
    return PointAabbDistanceSq(IntoBoxSpace(box, sphere.position), box.halfExtents) <= sphere.radius * sphere.radius;
}

bool BoxCapsule(const WorldShape& box, const WorldShape& capsule) {
    const Segment seg = CapsuleSegment(capsule);
    const float d2 = SegmentAabbDistanceSq(IntoBoxSpace(box, seg.a), IntoBoxSpace(box, seg.b), box.halfExtents);
    return d2 <= capsule.radius * capsule.radius;
}

// Separating axis test of two oriented boxes (the three face axes of each and
// their nine cross products).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    const Vector3 ea = a.halfExtents, eb = b.halfExtents;
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cosine between axis i of a and axis j of b, as the matrix columns are the boxes'
            // axes.
            r[i][j] = glm::dot(ra[i], rb[j]);
            // Nearly parallel edges have a cross product near zero, where rounding could pass for
            // a separation; the padding tips such cases toward overlap.
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    const Vector3 tw = b.position - a.position;
    const Vector3 t(glm::dot(tw, ra[0]), glm::dot(tw, ra[1]), glm::dot(tw, ra[2]));
    for (int i = 0; i < 3; ++i) {
        // Half the width of b as seen along a's axis. A unit-half box turned 45 degrees about z
        // reaches about 1.414 along x, so an a of half 1 is clear of it beyond 2.414.
        const float rb2 = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb2) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra2 = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra2 + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's i crossed with b's j, so extents i and j are perpendicular to it and
            // drop out. It isn't normalised, but both sides of the comparison scale alike.
            const float raI = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rbJ = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tij) > raI + rbJ) return false;
        }
    }
    return true;
}

// Works in the box's frame and turns the normal back to world space. The depth is negative when
// the sphere falls short of the box.
float SphereBoxDepth(const Vector3& centre, float radius, const WorldShape& box, Vector3& normal) {
    const Vector3 p = IntoBoxSpace(box, centre);
    const Vector3 half = box.halfExtents;
    const Vector3 outside = p - glm::clamp(p, -half, half);
    const float distance = glm::length(outside);
    if (distance > kEpsilon) {
        normal = box.rotation * (outside / distance);
        return radius - distance;
    }
    // The centre is inside: out through the nearest face.
    int axis = 0;
    // The face with the smallest remaining gap wins; a tie keeps the lower axis.
    for (int i = 1; i < 3; ++i)
        if (half[i] - std::fabs(p[i]) < half[axis] - std::fabs(p[axis])) axis = i;
    Vector3 local(0);
    local[axis] = p[axis] < 0 ? -1.0f : 1.0f;
    normal = box.rotation * local;
    // The way out is the gap to the face plus the radius: half 1, centre at 0.8 and radius 0.5
    // give 0.7.
    return radius + half[axis] - std::fabs(p[axis]);
}

}  // namespace

// The normal points from the shape toward the sphere's centre and is set even when the depth is
// negative, so callers must check the sign.
float SphereDepth(const Vector3& centre, float radius, const WorldShape& shape, Vector3& normal) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return SphereBoxDepth(centre, radius, shape, normal);
        case ShapeKind::Sphere:
            return DepthFromPoint(centre, radius, shape.position, shape.radius, normal);
        case ShapeKind::Capsule: {
            const Segment seg = CapsuleSegment(shape);
            return DepthFromPoint(centre, radius, ClosestOnSegment(centre, seg.a, seg.b), shape.radius, normal);
        }
    }
    normal = Vector3(0, 1, 0);
    return 0;
}

// Finds the closest points p1 + d1 * s and p2 + d2 * t: solves for s on the unbounded lines,
// clamps it, derives t, and solves s again if t had to be clamped. Segments of no length are split
// off first to avoid dividing by zero.
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) {
        s = t = 0;
    } else if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments many pairs are equally close, so s starts at 0 and the steps
            // below correct it if t leaves its range.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The best t lies before the second segment's start, so t is pinned there and s
            // becomes the projection of that end onto the first segment.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

// Exact up to rounding for spheres and capsules, but a rotated box can pass while slightly apart,
// so true only means a possible touch.
bool MayTouchBox(const Bounds& box, const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere:
            return PointAabbDistanceSq(shape.position - box.center, box.extents) <= shape.radius * shape.radius;
        case ShapeKind::Capsule: {
            const Segment seg = CapsuleSegment(shape);
            return SegmentAabbDistanceSq(seg.a - box.center, seg.b - box.center, box.extents) <=
                   shape.radius * shape.radius;
        }
        case ShapeKind::Box: {
            // The face axes of both boxes (the edge-pair axes are left out).
            if (!box.Intersects(shape.bounds())) return false;
            const glm::mat3 r = glm::mat3_cast(shape.rotation);
            const Vector3 d = box.center - shape.position;
            for (int i = 0; i < 3; ++i) {
                const Vector3 axis = r[i];
                // The shape's half size along its own axis plus the half width of the axis-aligned
                // box projected onto it.
                const float reach = shape.halfExtents[i] + glm::dot(glm::abs(axis), box.extents);
                if (std::fabs(glm::dot(d, axis)) > reach) return false;
            }
            return true;
        }
    }
    // An unknown kind stays a candidate, whereas ShapesOverlap answers false for one.
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Overlap is symmetric, so swapping leaves only the ordered pairs to handle. The cases below
    // need the kinds to rank Box, Sphere, Capsule; the swapped call can't swap again.
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return ShapesOverlap(b, a);
    switch (a.kind) {
        case ShapeKind::Box:
            switch (b.kind) {
                case ShapeKind::Box:
                    return BoxBox(a, b);
                case ShapeKind::Sphere:
                    return BoxSphere(a, b);
                case ShapeKind::Capsule:
                    return BoxCapsule(a, b);
            }
            break;
        case ShapeKind::Sphere:
            return b.kind == ShapeKind::Sphere ? SphereSphere(a, b) : SphereCapsule(a, b);
        case ShapeKind::Capsule:
            return CapsuleCapsule(a, b);
    }
    return false;
}

}  // namespace snowroll::physics
