#pragma once
// The sandbox scene's show of the host's timing: one routine walks through
// every kind of wait and logs when each resumes, a delayed call spawns copies
// of a template object, and each copy counts its own physics steps.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class DemoSequence : public Behaviour {
    SNOWROLL_BEHAVIOUR(DemoSequence)
public:
    float firstWait = 1.0f;
    float spawnDelay = 0.5f;
    int spawnCount = 3;
    Ref<GameObject> flakeTemplate;
    int spawned = 0;

    void Start() override;
    void Spawn();

private:
    Routine Sequence();
};

class DemoFlake : public Behaviour {
    SNOWROLL_BEHAVIOUR(DemoFlake)
public:
    float fallSpeed = 1.0f;
    int steps = 0;

    void FixedUpdate() override;
};

}  // namespace snowroll
