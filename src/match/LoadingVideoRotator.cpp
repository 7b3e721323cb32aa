#include "match/LoadingVideoRotator.h"

#include "host/core/Math.h"
#include "host/core/Transform.h"
#include "host/core/World.h"

namespace snowroll {

// About the screen axis pointing at the viewer (the negative forward axis).
void LoadingVideoRotator::Update() {
    Transform& t = transform();
    t.SetLocalRotation(math::AngleAxis(kDegreesPerSecond * Time::deltaTime(), -math::Forward()) * t.localRotation());
}

SNOWROLL_REGISTER(LoadingVideoRotator, {}, {})

}  // namespace snowroll
