#include "dressing/DirectionController.h"

#include "host/core/Transform.h"
#include "host/core/World.h"

namespace snowroll {

// The first run starts where the marker was placed; every later one at StartingPos.
void DirectionController::Start() {
    const Vector3 placed = transform().position();
    StartingPos = placed + Vector3(0, 1, 0);
    FinalPos = placed + Vector3(0, 0, 3) + Vector3(0, 1, 0);
}

void DirectionController::Update() {
    const Vector3 at = math::MoveTowards(transform().position(), FinalPos, Time::deltaTime() * 3);
    transform().SetPosition(at == FinalPos ? StartingPos : at);
}

SNOWROLL_REGISTER(DirectionController,
                  {SNOWROLL_FIELD(DirectionController, StartingPos), SNOWROLL_FIELD(DirectionController, FinalPos)}, {})

}  // namespace snowroll
