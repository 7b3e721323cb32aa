#pragma once
// Which end of a hazard strip a racer left it by. The strip runs from its
// volume's smallest corner (the entry) towards its largest (the far end).
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "host/physics/Collider.h"

namespace snowroll {

enum class side { Rear = 0, Front = 1 };

// Front when the position is at least as far from the entry corner as from the
// far corner: a racer leaving exactly halfway counts as having crossed.
side SideLeftBy(const Bounds& volume, const Vector3& position);

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::side, Rear, Front)
