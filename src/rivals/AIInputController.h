#pragma once
// A rival's navigation: each frame it chooses where the rival heads and
// whether it walks. On a stage the rival walks from one random wander point
// to another for a random stay time, then heads for its colour's entry point;
// while wandering, a rival whose ball is bigger than the player's chases the
// player when the player comes close, in rationed bursts. Distances are
// horizontal.
#include <string_view>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "rivals/AIEnvironmentData.h"

namespace snowroll {

class AIController;

class AIInputController : public Behaviour {
    SNOWROLL_BEHAVIOUR(AIInputController)

    // Not used: the tuning is always read through AIEnvironmentData::Instance.
    Ref<AIEnvironmentData> Data;

public:
    Ref<AIController> AI;
    // The walk command the rival reads: 1 walk, 0 stand.
    float DragDistance = 0;
    float ViewAngle = 0;

private:
    int currentStage = 0;
    int currentPoint = 0;

public:
    float currentTime = 0;
    // A wander point, the entry point or the player's object; empty on a connector.
    Ref<GameObject> currentTarget;
    bool OnStage = true;
    float InteractionDistance = 3;

private:
    bool wasMovingBackToConnector = false;

public:
    bool followTimeOut = false;

private:
    RoutineHandle ThisCoroutine;

public:
    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Starts wandering on the current stage with a new stay time.
    void StagedAIInitialization();
    // Turned back off a connector: wander the same stage again.
    void OnBackToStage();
    // Crossed a connector: wander the next stage.
    void OnReachingToNextStage();
    // No target; the rival faces a yaw of -viewAngle and walks straight on.
    void SetStraightAngle(float viewAngle);
    void SetDrag(int drag);

    // Read-only views of the private state, for the trace and the tests.
    int stage() const { return currentStage; }
    int point() const { return currentPoint; }

private:
    void AssignNewConnector();
    GameObject* GetRandomPoint();
    GameObject* GetConnectorPoint();
    GameObject* GetSpecificPoint(int stageNumber, int pointNumber) const;
    bool NeedsToAssignNewTarget() const;
    static float GetDistance(const Vector3& a, const Vector3& b);
    bool CanFollowPlayer();
    Routine ShouldStopFollowing();

    // The current stage's record; null, with one error per stage, when it is missing.
    const snowroll::Data* StageRecord();
    GameObject* EntryPointOf(const snowroll::Data& record) const;
    GameObject* PlayerObject() const;
    void ReportOnce(int& reportedStage, std::string_view problem);

    // Set by SetStraightAngle: an empty target then means walking straight on.
    bool walkingStraight_ = false;
    int pointsReportedFor_ = -1;
    int entryReportedFor_ = -1;
    bool noContestRuleReported_ = false;
};

}  // namespace snowroll
