/*
 * Sets the walkers running by raising their `running` flag, then hides the button.
 */
#include "demo/SandboxStart.h"

#include "demo/SandboxWalker.h"
#include "host/core/World.h"

namespace snowroll {

SNOWROLL_REGISTER(SandboxStart, {SNOWROLL_FIELD(SandboxStart, button)}, {SNOWROLL_METHOD(SandboxStart, Begin)})

void SandboxStart::Begin() {
    // Only root objects are looked at, so a walker placed under a parent isn't started.
    for (GameObject* root : World::Current()->Roots())
        if (auto* walker = root->GetComponent<SandboxWalker>()) walker->running = true;
    if (GameObject* b = button.Get()) b->SetActive(false);
}

}  // namespace snowroll
