#include "rivals/AIEnvironmentData.h"

#include "host/core/Log.h"
#include "match/GameController.h"

namespace snowroll {

AIEnvironmentData* AIEnvironmentData::Instance = nullptr;

void AIEnvironmentData::Awake() { Instance = this; }

void AIEnvironmentData::Start() {
    if (GameController::Instance)
        GameController::Instance->SettingEnemiesAccordingly();
    else
        Log::Error("AIEnvironmentData on {}: no match controller to tune the rivals of", name());
}

void AIEnvironmentData::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(AIEnvironmentData,
                  {SNOWROLL_FIELD(AIEnvironmentData, MitigationFactor), SNOWROLL_FIELD(AIEnvironmentData, EnemySpeed),
                   SNOWROLL_FIELD(AIEnvironmentData, FillSpeed),
                   SNOWROLL_FIELD(AIEnvironmentData, TotalNumberOfEnemies)},
                  {})

}  // namespace snowroll
