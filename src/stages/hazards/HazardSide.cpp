/*
 * Names the end by comparing straight-line distances to the two corners of the volume's bounds.
 */
#include "stages/hazards/HazardSide.h"

namespace snowroll {

side SideLeftBy(const Bounds& volume, const Vector3& position) {
    const float dMin = glm::distance(position, volume.min());
    const float dMax = glm::distance(position, volume.max());
    return dMin >= dMax ? side::Front : side::Rear;
}

}  // namespace snowroll
