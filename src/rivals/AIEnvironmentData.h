#pragma once
// A level's rival tuning: the speed and growth time every rival gets and how
// many rivals race. When it starts it hands them to the match controller.
// The newest one wins, as each level brings its own.
#include "host/core/Behaviour.h"

namespace snowroll {

class AIEnvironmentData : public Behaviour {
    SNOWROLL_BEHAVIOUR(AIEnvironmentData)
public:
    static AIEnvironmentData* Instance;

    float MitigationFactor = 0.5f;
    float EnemySpeed = 0;
    float FillSpeed = 5;
    int TotalNumberOfEnemies = 3;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace snowroll
