#pragma once
// A level's rival tuning and its stages as the rivals see them. When it starts
// it hands the speed, growth time and number of rivals to the match
// controller. The newest one wins, as each level brings its own.
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

// One stage: where each rival colour goes when its time on the stage is up,
// and the parent whose children are the stage's wander points, in order.
struct Data {
    Ref<GameObject> BlueEntryPoint;
    Ref<GameObject> GreenEntryPoint;
    Ref<GameObject> YellowEntryPoint;
    Ref<GameObject> Points;

    static const std::vector<FieldInfo>& Fields();
    static const char* StructName() { return "Data"; }
};

class AIEnvironmentData : public Behaviour {
    SNOWROLL_BEHAVIOUR(AIEnvironmentData)
public:
    static AIEnvironmentData* Instance;

    float MitigationFactor = 0.5f;
    float EnemySpeed = 0;
    float FillSpeed = 5;
    int TotalNumberOfEnemies = 3;
    // The stage records in race order; the index is the stage number.
    std::vector<Data> EnvironmentData;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace snowroll
