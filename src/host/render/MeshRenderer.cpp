/*
 * Turns a mesh's local box into a world box and registers its fields by name.
 */
#include "host/render/MeshRenderer.h"

#include <algorithm>
#include <limits>

#include "host/core/GameObject.h"

namespace snowroll {

Bounds MeshRenderer::bounds() const {
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    const Vector3 half = size * 0.5f;
    Vector3 lo(std::numeric_limits<float>::max());
    // lowest(), not min(): min() is the smallest positive float and would spoil boxes lying wholly
    // below zero.
    Vector3 hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 choose the sign of x, y and z: corner 5 is (+, -, +). A rotation can
        // make any corner the outermost.
        const Vector3 local = center + Vector3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                               corner & 4 ? half.z : -half.z);
        const Vector3 world(toWorld * glm::vec4(local, 1));
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

SNOWROLL_REGISTER(MeshRenderer,
                  {SNOWROLL_FIELD(MeshRenderer, center), SNOWROLL_FIELD(MeshRenderer, size),
                   SNOWROLL_FIELD(MeshRenderer, mesh), SNOWROLL_FIELD(MeshRenderer, material)},
                  {})

}  // namespace snowroll
