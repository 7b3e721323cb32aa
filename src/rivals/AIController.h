#pragma once
// A rival racer: walks its character with the mover by its navigation's walk
// command, turns towards the navigation's target, grows and rolls its own
// ball, and offers the operations by which stages, walls, obstacles and ball
// contests change its ball or knock it over. Its navigation (AIInputController)
// sits on the same object.
//
// The ball model is the player's (size = x scale of the holder `SnowBall`,
// every axis clamped to [0.3, 4], growth while walking), except that a rival
// has a ball only above size 1.
#include "host/anim/Animator.h"
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/physics/CharacterController.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "host/ui/TextMesh.h"
#include "match/GameController.h"

namespace snowroll {

enum class AI_Type { Blue = 0, Green = 1, Yellow = 2 };

class AIInputController;

class AIController : public Behaviour {
    SNOWROLL_BEHAVIOUR(AIController)
public:
    // The last rival created; nothing looks rivals up through it.
    static AIController* instance;

    AI_Type AI_Color = AI_Type::Blue;
    Ref<AIInputController> inputController;
    Ref<TextMesh> Name;
    Ref<GameObject> AllCharacters;
    Ref<CharacterController> _charController;
    Ref<Animator> _animator;
    Ref<TrailRenderer> trailRenderer;

private:
    Vector3 v_movement{0, 0, 0};
    Vector3 v_velocity{0, 0, 0};

public:
    float Speed = 0;

private:
    float moveSpeed = 0;
    float gravity = 0.5f;

public:
    float TotalFillTime = 5;
    Ref<GameObject> SnowBall;
    Ref<MeshRenderer> SnowBallRenderer;
    Ref<MeshRenderer> SnowBallReference;
    Ref<ParticleSystem> SnowBallParticle;
    Position AIPosition = Position::OnStage;

private:
    float actualVelocityFactor = 0;

public:
    bool CanGenerateSnowBall = true;
    bool IsSnowBallExist = false;
    bool WalkingOverSnow = false;
    bool useGravity = true;
    float targetViewAngle = 0;

private:
    float minSnowBallSize = 0.3f;
    float maxSnowBallSize = 4;

public:
    bool isAlreadyReached = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The fall state lives in the animator's "Fall" bool.
    bool isAlreadyFallen() const;
    void SetIsAlreadyFallen(bool fallen);

    // Size operations; each acts on all three axes alike.
    float GetSnowBallSize() const;
    void AddSnowBallSize(float v);
    void MinusSnowBallSize(float v);
    void SetSnowBallSize(float v);
    void MakeSnowBallSmall(float smallFactor);
    void SetSnowBallSizeOnAddition(float factor);
    void SetSnowBallSizeOnSubtraction(float factor);
    void PlaySnowBallParticles();

    // Speed and growth; a rival's speed changes always apply.
    void MakePlayerSpeedHigh(float newSpeed) { moveSpeed = newSpeed; }
    void MakePlayerSpeedNormal() { moveSpeed = Speed; }
    void StopSnowBallGrowthAndTrail() { CanGenerateSnowBall = false; }
    void StartSnowBallGrowthAndTrail() { CanGenerateSnowBall = true; }

    // Poses.
    void MakeWalk();
    void MakeIdle();
    void MakeFastWalk();
    void MakeDance();
    void MakeSnowBallLift();
    void MakeSnowBallUnLift();
    void MakeLifting();
    void MakeFall();

    // A timed routine with no end of its own: start it on this behaviour.
    Routine MakeSnowBallThrow();

    // Read-only views of the private state, for the trace and the tests.
    float currentMoveSpeed() const { return moveSpeed; }
    float velocityFactor() const { return actualVelocityFactor; }

private:
    Routine falling();

    void Walk();
    void Turn(Transform& racer);
    void Animate(float drag);
    void PlaceCharacter();
    void Grow();
    void Roll();
    void UpdateTrail();

    float Drag() const;
    void SetLayer1Weight(float weight);
    void SetAnimatorBool(const char* parameter, bool value);
    bool GetAnimatorBool(const char* parameter) const;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::AI_Type, Blue, Green, Yellow)
