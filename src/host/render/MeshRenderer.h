#pragma once
// A visible mesh of a generated shape that fills a box of a local size around
// a local centre. It is shown while the component is enabled and its object
// active; its world bounds follow the object's transform.
#include "host/core/Behaviour.h"
#include "host/physics/Collider.h"
#include "host/render/Material.h"

namespace snowroll {

// Sphere, capsule and cylinder stand along local Y; a plane lies flat facing
// up; a quad stands upright facing -Z (toward a camera behind it).
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Behaviour {
    SNOWROLL_BEHAVIOUR(MeshRenderer)
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    MeshShape mesh = MeshShape::Box;
    Material material;

    bool isVisible() const { return isActiveAndEnabled(); }
    // The world-space box around the mesh as it stands now.
    Bounds bounds() const;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::MeshShape, Box, Sphere, Capsule, Cylinder, Plane, Quad)
