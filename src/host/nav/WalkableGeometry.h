#pragma once
// The walkable geometry of the open scenes: every enabled solid box collider
// of an active object that stands still (not under a character mover, a
// movable body or a navigation agent). Floors, ramps and stairs become the
// surface; walls and blocks stand in its way.
#include <string>
#include <vector>

#include "host/nav/NavMesh.h"

namespace snowroll {

class World;

struct WalkableGeometry {
    NavGeometry geometry;
    int boxes = 0;
    // One line per collider left out because its volume is not a finite size and place.
    std::vector<std::string> faults;
};

WalkableGeometry CollectWalkableGeometry(const World& world);

}  // namespace snowroll
