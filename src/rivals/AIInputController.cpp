#include "rivals/AIInputController.h"

#include <cmath>

#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "match/GameController.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"
#include "stages/CollisionController.h"

namespace snowroll {
namespace {
// Within this horizontal distance a wander point counts as reached.
constexpr float kReachedDistance = 0.5f;
// A rival never chases a player closer than this.
constexpr float kClosestChase = 2;
}  // namespace

void AIInputController::Start() {
    if (!AI) Log::Error("AIInputController on {}: no rival (AI) is set", name());
}

void AIInputController::OnEnable() {
    // A chase pause cut short by a deactivation must not suppress chasing for good.
    if (!IsRunning(ThisCoroutine)) {
        followTimeOut = false;
        ThisCoroutine = {};
    }
}

void AIInputController::Update() {
    AIController* ai = AI.Get();
    // 1. A paused match freezes the navigation.
    if (!ai || !GameController::Instance || GameController::Instance->GameMode == Mode::Pause) return;
    // 2. Down or arrived: stand, keeping the target, the stage and the stay time.
    if (ai->isAlreadyReached || ai->isAlreadyFallen()) {
        DragDistance = 0;
        return;
    }
    // 3. Walk.
    DragDistance = 1;
    // With no target (a match started without the start button, a point gone)
    // pick one on this stage; a rival with nowhere to go stands. On a connector
    // an empty target means walking straight on.
    if (!currentTarget && !walkingStraight_) {
        StagedAIInitialization();
        if (!currentTarget) {
            DragDistance = 0;
            return;
        }
    }
    // 4. Wandering the stage.
    if (OnStage) {
        // 4.1 Chasing the player; the stay time does not run meanwhile.
        if (CanFollowPlayer()) {
            currentTarget = PlayerObject();
            wasMovingBackToConnector = true;
            return;
        }
        // 4.2 A chase has just ended: back to wandering.
        if (currentTarget.Get() == PlayerObject()) {
            OnStage = true;
            currentTarget = GetRandomPoint();
        }
        // 4.3 Time up: head for the entry point (a stage without one for this
        //     colour keeps the rival wandering); else a reached point gives the next.
        if (currentTime < 0) AssignNewConnector();
        if (OnStage && NeedsToAssignNewTarget()) {
            OnStage = true;
            currentTarget = GetRandomPoint();
        }
        // 4.4 The stay time runs.
        currentTime -= Time::deltaTime();
    }
    // 5. A chase left the entry point behind: aim at it again.
    if (!OnStage && wasMovingBackToConnector) {
        wasMovingBackToConnector = false;
        AssignNewConnector();
    }
}

void AIInputController::StagedAIInitialization() {
    // 1. Past the last stage the rival keeps doing what it does.
    const AIEnvironmentData* level = AIEnvironmentData::Instance;
    if (!level) {
        ReportOnce(pointsReportedFor_, "the level has no rival stage data (AIEnvironmentData)");
        return;
    }
    if (currentStage >= static_cast<int>(level->EnvironmentData.size())) return;
    // 2. Wandering, 3. towards a random point, 4. for a stay time in [T/2, T].
    OnStage = true;
    walkingStraight_ = false;
    currentTarget = GetRandomPoint();
    const float T = AI ? AI->TotalFillTime : 0.0f;
    currentTime = T / 2 + Random::Range(0.0f, T / 2);
}

void AIInputController::OnBackToStage() { StagedAIInitialization(); }

void AIInputController::OnReachingToNextStage() {
    currentStage += 1;
    StagedAIInitialization();
}

void AIInputController::SetStraightAngle(float viewAngle) {
    currentTarget = nullptr;
    walkingStraight_ = true;
    transform().SetLocalEulerAngles(Vector3(0, -viewAngle, 0));
}

void AIInputController::SetDrag(int drag) { DragDistance = static_cast<float>(drag); }

void AIInputController::AssignNewConnector() {
    GameObject* entry = GetConnectorPoint();
    if (!entry) return;
    OnStage = false;
    walkingStraight_ = false;
    if (AI) AI->targetViewAngle = ViewAngle;
}

GameObject* AIInputController::GetRandomPoint() {
    const snowroll::Data* record = StageRecord();
    GameObject* points = record ? record->Points.Get() : nullptr;
    const int n = points ? points->childCount() : 0;
    // A stage without points keeps the rival's target.
    if (n == 0) {
        if (record) ReportOnce(pointsReportedFor_, "no wander points");
        return currentTarget.Get();
    }
    // 1. A random index; 2. never the same point twice in a row (a single point is taken as it is).
    int p = Random::Range(0, n);
    if (p == currentPoint && n > 1) p = p == n - 1 ? p - 1 : p + 1;
    // 3. Remember it.
    currentPoint = p;
    return GetSpecificPoint(currentStage, p);
}

GameObject* AIInputController::GetConnectorPoint() {
    const snowroll::Data* record = StageRecord();
    GameObject* entry = record ? EntryPointOf(*record) : nullptr;
    if (!entry) {
        if (record) ReportOnce(entryReportedFor_, "no entry point for this rival's colour");
        return nullptr;
    }
    currentTarget = entry;
    return entry;
}

GameObject* AIInputController::GetSpecificPoint(int stageNumber, int pointNumber) const {
    const AIEnvironmentData* level = AIEnvironmentData::Instance;
    if (!level || stageNumber < 0 || stageNumber >= static_cast<int>(level->EnvironmentData.size())) return nullptr;
    const GameObject* points = level->EnvironmentData[static_cast<size_t>(stageNumber)].Points.Get();
    return points ? points->GetChild(pointNumber) : nullptr;
}

bool AIInputController::NeedsToAssignNewTarget() const {
    // Walking straight on (a connector) there is nothing to reach.
    const GameObject* target = currentTarget.Get();
    if (!target) return false;
    return GetDistance(transform().position(), target->transform().position()) < kReachedDistance;
}

float AIInputController::GetDistance(const Vector3& a, const Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

bool AIInputController::CanFollowPlayer() {
    const AIController* ai = AI.Get();
    const PlayerController* player = GameController::Instance->playerController.Get();
    if (!ai || !player) return false;
    // 1. The player is up.
    if (player->isAlreadyFallen()) return false;
    // 2. No chase pause.
    if (followTimeOut) return false;
    // 3. Neither racer is on a connector.
    if (ai->AIPosition != Position::OnStage || GameController::Instance->playerPosition != Position::OnStage)
        return false;
    // 4. Not too close.
    const float distance = GetDistance(transform().position(), player->transform().position());
    if (distance < kClosestChase) return false;
    // 5. Only a strictly bigger ball chases: one that would not fall in a contest.
    const CollisionController* contests = CollisionController::Instance;
    if (!contests) {
        if (!noContestRuleReported_)
            Log::Error("AIInputController on {}: no CollisionController in the scene; rivals do not chase", name());
        noContestRuleReported_ = true;
        return false;
    }
    if (contests->ShouldIFall(ai->GetSnowBallSize(), player->GetSnowBallSize())) return false;
    // 6. Close enough.
    if (distance > InteractionDistance) return false;
    // 7. The chase is rationed: a running pause routine is left alone.
    if (!ThisCoroutine || !IsRunning(ThisCoroutine)) ThisCoroutine = StartRoutine(ShouldStopFollowing());
    return true;
}

Routine AIInputController::ShouldStopFollowing() {
    followTimeOut = true;
    co_await wait::Seconds(2);
    followTimeOut = false;
    co_await wait::Seconds(2);
    ThisCoroutine = {};
}

const snowroll::Data* AIInputController::StageRecord() {
    const AIEnvironmentData* level = AIEnvironmentData::Instance;
    if (!level) {
        ReportOnce(pointsReportedFor_, "the level has no rival stage data (AIEnvironmentData)");
        return nullptr;
    }
    if (currentStage < 0 || currentStage >= static_cast<int>(level->EnvironmentData.size())) {
        ReportOnce(pointsReportedFor_, "no stage record");
        return nullptr;
    }
    return &level->EnvironmentData[static_cast<size_t>(currentStage)];
}

GameObject* AIInputController::EntryPointOf(const snowroll::Data& record) const {
    switch (AI ? AI->AI_Color : AI_Type::Blue) {
        case AI_Type::Blue:
            return record.BlueEntryPoint.Get();
        case AI_Type::Green:
            return record.GreenEntryPoint.Get();
        case AI_Type::Yellow:
            return record.YellowEntryPoint.Get();
    }
    return nullptr;
}

GameObject* AIInputController::PlayerObject() const {
    PlayerController* player = GameController::Instance ? GameController::Instance->playerController.Get() : nullptr;
    return player ? &player->gameObject() : nullptr;
}

void AIInputController::ReportOnce(int& reportedStage, std::string_view problem) {
    if (reportedStage == currentStage) return;
    reportedStage = currentStage;
    Log::Error("AIInputController on {}: stage {}: {}", name(), currentStage, problem);
}

SNOWROLL_REGISTER(AIInputController,
                  {SNOWROLL_FIELD(AIInputController, AI), SNOWROLL_FIELD(AIInputController, DragDistance),
                   SNOWROLL_FIELD(AIInputController, ViewAngle), SNOWROLL_FIELD(AIInputController, currentTime),
                   SNOWROLL_FIELD(AIInputController, currentTarget), SNOWROLL_FIELD(AIInputController, OnStage),
                   SNOWROLL_FIELD(AIInputController, InteractionDistance),
                   SNOWROLL_FIELD(AIInputController, followTimeOut)},
                  {SNOWROLL_METHOD(AIInputController, StagedAIInitialization),
                   SNOWROLL_METHOD(AIInputController, OnBackToStage),
                   SNOWROLL_METHOD(AIInputController, OnReachingToNextStage),
                   SNOWROLL_METHOD(AIInputController, SetStraightAngle), SNOWROLL_METHOD(AIInputController, SetDrag)})

}  // namespace snowroll
