#pragma once
// Exact overlap tests between placed collider volumes (touching counts).
#include "host/physics/Collider.h"

namespace snowroll::physics {

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// False only when the volume surely lies outside the axis-aligned box (a
// quick test that may let a few misses through, never drops a touch).
bool MayTouchBox(const Bounds& box, const WorldShape& shape);

// How far a sphere reaches into a placed volume: above 0 when they overlap.
// `normal` is set to the unit direction out of the volume toward the sphere's
// centre (out through the nearest face when the centre lies inside a box).
float SphereDepth(const Vector3& centre, float radius, const WorldShape& shape, Vector3& normal);

// Squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);

}  // namespace snowroll::physics
