#pragma once
// Exact overlap tests between placed collider volumes (touching counts).
#include "host/physics/Collider.h"

namespace snowroll::physics {

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);

}  // namespace snowroll::physics
