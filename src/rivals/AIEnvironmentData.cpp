/*
 * Keeps the newest level's data reachable through one static pointer and has the match controller
 * set up the rivals from it. Awake claims the pointer, Start then triggers the setup, and
 * OnDestroy releases the claim.
 */
#include "rivals/AIEnvironmentData.h"

#include "host/core/Log.h"
#include "match/GameController.h"

namespace snowroll {

const std::vector<FieldInfo>& Data::Fields() {
    static const std::vector<FieldInfo> fields{SNOWROLL_FIELD(Data, BlueEntryPoint),
                                               SNOWROLL_FIELD(Data, GreenEntryPoint),
                                               SNOWROLL_FIELD(Data, YellowEntryPoint), SNOWROLL_FIELD(Data, Points)};
    return fields;
}

AIEnvironmentData* AIEnvironmentData::Instance = nullptr;

void AIEnvironmentData::Awake() {
    // The level that came last brings the data that counts.
    if (Instance && Instance != this) {
        // With both components on one object, destroying that object would take the new data with
        // it, so just the old component goes.
        if (&Instance->gameObject() == &gameObject())
            GameObject::Destroy(Instance);
        else
            GameObject::Destroy(&Instance->gameObject());
    }
    Instance = this;
}

void AIEnvironmentData::Start() {
    if (GameController::Instance)
        GameController::Instance->SettingEnemiesAccordingly();
    else
        Log::Error("AIEnvironmentData on {}: no match controller to tune the rivals of", name());
}

void AIEnvironmentData::OnDestroy() {
    // A replaced instance can be destroyed after its successor has claimed the pointer, so a
    // non-holder must leave it alone.
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(AIEnvironmentData,
                  {SNOWROLL_FIELD(AIEnvironmentData, MitigationFactor), SNOWROLL_FIELD(AIEnvironmentData, EnemySpeed),
                   SNOWROLL_FIELD(AIEnvironmentData, FillSpeed),
                   SNOWROLL_FIELD(AIEnvironmentData, TotalNumberOfEnemies),
                   SNOWROLL_FIELD(AIEnvironmentData, EnvironmentData)},
                  {})

}  // namespace snowroll
