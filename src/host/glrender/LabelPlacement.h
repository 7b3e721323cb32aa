#pragma once
// Where a 3D label stands so that, seen from the camera, it does not cover
// what it must keep clear of (a racer's ball): the label, a box across the
// camera's right and up, rises along the camera's up by the least amount that
// takes it (with a small gap) off every sphere's outline. It never sinks, and
// a sphere around the camera is ignored.
#include <vector>

#include "host/core/Math.h"

namespace snowroll::gl {

struct LabelEye {
    Vector3 position, right, up;
};

struct Sphere {
    Vector3 centre;
    float radius;
};

// `halfSize`: half the label's width and height, in world units.
Vector3 PlaceLabel(const LabelEye& eye, Vector3 centre, Vector2 halfSize, const std::vector<Sphere>& clearOf);

// True when any point of the label's box, seen from the eye, falls inside a sphere's outline.
bool LabelCovers(const LabelEye& eye, Vector3 centre, Vector2 halfSize, const std::vector<Sphere>& spheres);

}  // namespace snowroll::gl
