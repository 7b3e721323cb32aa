/*
 * Publishes the registry through a static pointer that Awake sets and OnDestroy clears.
 */
#include "stages/obstacles/WheelsDetector.h"

namespace snowroll {

WheelsDetector* WheelsDetector::Instance = nullptr;

void WheelsDetector::Awake() { Instance = this; }

void WheelsDetector::OnDestroy() {
    // An older registry that goes after a newer one has woken must not clear the newer one's
    // pointer.
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(WheelsDetector,
                  {SNOWROLL_FIELD(WheelsDetector, FL), SNOWROLL_FIELD(WheelsDetector, BL),
                   SNOWROLL_FIELD(WheelsDetector, FR), SNOWROLL_FIELD(WheelsDetector, BR)},
                  {})

}  // namespace snowroll
