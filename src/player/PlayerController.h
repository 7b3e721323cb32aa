#pragma once
// The player's racer: a character that walks where the drag input points and
// pushes a snowball that grows with the distance it really covers. Stages,
// ball contests, rewarded pads and the finish change the ball, the speed and
// the state through the operations below.
//
// The ball size is the x scale of the ball holder `SnowBall`; every size
// change acts on all three axes alike and clamps each to [0.3, 4]. A ball of
// size 0.3 counts as no ball.
#include <optional>

#include "host/anim/Animator.h"
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/physics/CharacterController.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "host/ui/TextMesh.h"

namespace snowroll {

class PlayerController : public Behaviour {
    SNOWROLL_BEHAVIOUR(PlayerController)
public:
    static PlayerController* instance;

    Ref<TextMesh> Name;
    Ref<GameObject> AllCharacters;
    Ref<CharacterController> _charController;
    Ref<Animator> _animator;
    Ref<TrailRenderer> trailRenderer;

private:
    Vector3 v_movement{0, 0, 0};
    Vector3 v_velocity{0, 0, 0};
    float moveSpeed = 0;

public:
    float Speed = 0;

private:
    float gravity = 0.5f;

public:
    float TotalFillTime = 5;
    Ref<GameObject> SnowBall;
    Ref<MeshRenderer> SnowBallRenderer;
    Ref<MeshRenderer> SnowBallReference;
    Ref<ParticleSystem> SnowBallParticle;
    Material ColorfulMat;

private:
    float actualVelocityFactor = 0;

public:
    bool CanGenerateSnowBall = true;
    bool CanRotateSnowBall = true;
    bool CanBreakable = true;
    bool IsSnowBallExist = false;
    bool WalkingOverSnow = false;
    bool IsSpeedBoosted = false;

private:
    float minSnowBallSize = 0.3f;
    float maxSnowBallSize = 4;

public:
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
    void SetSnowBallSizeOnAddition(float factor);
    void SetSnowBallSizeOnSubtraction(float factor);
    void SetSnowBallSizeOnMultiplication(float factor);
    void MakeSnowBallSmall(float smallFactor);
    void SetHalfSnowBallSizeForReward();
    void PlaySnowBallParticles();
    void NormalizeTheBallScale();

    // Movement and state operations.
    void MakePlayerSpeedHigh(float newSpeed);
    void MakePlayerSpeedNormal();
    void StopSnowBallGrowthAndTrail() { CanGenerateSnowBall = false; }
    void StartSnowBallGrowthAndTrail() { CanGenerateSnowBall = true; }
    void MakeWalk();
    void MakeIdle();
    void MakeFastWalk();
    void MakeThrow();
    void MakeSnowBallLift();
    void MakeSnowBallUnLift();
    void MakeLifting();
    void MakeFall();
    void ChangeViewAngle(const Vector3& Point);
    void ChangeViewAngleDefault();

    // Timed routines: start them on this behaviour (StartRoutine(player.MakePlayerSpeedBoostUp())).
    Routine MakePlayerSpeedBoostUp();
    Routine MakeSnowBallProtected();
    Routine MakeSnowBallThrow();

    // Read-only views of the private state, for the trace and the tests.
    float currentMoveSpeed() const { return moveSpeed; }
    float velocityFactor() const { return actualVelocityFactor; }

private:
    Routine falling();

    void Move();
    void ChooseAnimation(float drag);
    void PlaceCharacter();
    void Grow();
    void Spin();
    void UpdateTrail();

    // Sets every scale component of the ball holder, each clamped to the size range.
    void SetBallScale(const Vector3& scale);
    void AddToBallScale(float amount);
    void SetLayer1Weight(float weight);
    void SetAnimatorBool(const char* parameter, bool value);
    bool GetAnimatorBool(const char* parameter) const;
    static void RollingSnowSound(bool on);

    // The ball's own look while it shows the protected one.
    std::optional<Material> materialBeforeProtection_;
};

}  // namespace snowroll
