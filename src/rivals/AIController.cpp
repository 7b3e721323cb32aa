#include "rivals/AIController.h"

#include <cmath>

#include "audio/Sounds.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/render/Camera.h"
#include "player/FootPrintController.h"
#include "player/SnowBallModel.h"
#include "rivals/AIInputController.h"

namespace snowroll {

AIController* AIController::instance = nullptr;

namespace {
const Vector3 kBallInFront{0, 0, 1.2f};
const Vector3 kBallOverHead{0, 3.56f, -1.02f};
// A rival's ball counts only above this size.
constexpr float kSmallestBall = 1;
// How fast a rival turns towards its target, in radians per second.
constexpr float kTurnRate = 10;

bool MatchPaused() { return !GameController::Instance || GameController::Instance->GameMode == Mode::Pause; }

// Turns `current` towards `target` by at most maxRadians, keeping its length.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians) {
    const float length = glm::length(current);
    if (length < 1e-6f || glm::length(target) < 1e-6f) return current;
    const Vector3 from = current / length;
    const Vector3 to = glm::normalize(target);
    const float angle = std::acos(math::Clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to * length;
    Vector3 axis = glm::cross(from, to);
    // Facing straight away: turn about the up axis.
    if (glm::length(axis) < 1e-6f) axis = math::Up();
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * from * length;
}
}  // namespace

void AIController::Awake() {
    if (_animator) _animator->speed = 2;
    instance = this;
}

void AIController::Start() {
    moveSpeed = Speed;
    if (inputController) targetViewAngle = -inputController->ViewAngle;
    if (!_charController) Log::Error("AIController on {}: no character mover is set", name());
    if (!_animator) Log::Error("AIController on {}: no animator is set", name());
    if (!SnowBall) Log::Error("AIController on {}: no ball holder (SnowBall) is set", name());
    if (!inputController) Log::Error("AIController on {}: no navigation (inputController) is set", name());
    if (TotalFillTime <= 0) Log::Error("AIController on {}: TotalFillTime must be above 0", name());
}

void AIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AIController::FixedUpdate() {
    // 1. A paused match freezes everything of the rival.
    if (MatchPaused()) return;
    // 2. How fast the mover really went, as a share of the walking speed.
    const float speedNow = _charController ? glm::length(_charController->velocity()) : 0.0f;
    actualVelocityFactor = moveSpeed > 0 ? speedNow / moveSpeed : 0.0f;
    // 3. A rival has a ball only above size 1, and only then is it shown.
    IsSnowBallExist = GetSnowBallSize() > kSmallestBall;
    if (SnowBallRenderer) SnowBallRenderer->SetEnabled(IsSnowBallExist);
    // 4. Up on its feet: walk, grow, roll, trail.
    if (isAlreadyFallen()) return;
    Walk();
    Grow();
    Roll();
    UpdateTrail();
}

void AIController::Walk() {
    // 1. A mover switched off (the trolley lift) freezes the walk.
    if (!_charController || !_charController->enabled()) return;
    CharacterController& mover = *_charController;
    Transform& racer = mover.transform();
    const float h = Time::deltaTime();
    const float drag = Drag();
    // The ball keeps the rival off the walls only while there is a ball.
    mover.companionActive = IsSnowBallExist;

    // 2. Fall: reset on the ground, growing downwards in the air.
    if (mover.isGrounded())
        v_velocity.y = 0;
    else
        v_velocity.y -= gravity * h;
    mover.Move(v_velocity);
    // 3. This step's walk follows the heading the rival had before turning.
    v_movement = racer.forward() * drag;
    // 4. Turn towards the target.
    Turn(racer);
    // 5. Walk.
    mover.Move(v_movement * moveSpeed * h);
    // 6. Animation.
    Animate(drag);
    // 7. Ride on top of the ball over lava, else stand behind it.
    PlaceCharacter();
    // 8. The shared footsteps follow the walk command.
    if (Sounds::Instance) Sounds::Instance->OnFootStepSound(drag > 0);
}

void AIController::Turn(Transform& racer) {
    AIInputController* navigation = inputController.Get();
    GameObject* target = navigation ? navigation->currentTarget.Get() : nullptr;
    if (!target) return;
    Vector3 towards = target->transform().position() - racer.position();
    towards.y = 0;
    if (glm::length(towards) < 1e-6f) return;
    const Vector3 heading = RotateTowards(racer.forward(), towards, kTurnRate * Time::deltaTime());
    racer.SetRotation(math::LookRotation(heading));
}

void AIController::Animate(float drag) {
    const bool lifting = GetAnimatorBool("Lifting");
    if (drag == 0) {
        // Standing: the carrying layer only while the ball is held overhead.
        SetAnimatorBool("Walk", false);
        SetLayer1Weight(lifting ? 1.0f : 0.0f);
    } else if (drag > 0) {
        // Walking: pushing a ball, carrying it overhead, or empty-handed.
        SetAnimatorBool("Walk", true);
        if (FootPrintController* steps = GetComponent<FootPrintController>()) steps->KeepLaying();
        SetLayer1Weight(!IsSnowBallExist ? 0.0f : (lifting ? 1.0f : 0.7f));
    }
}

void AIController::PlaceCharacter() {
    if (!_animator) return;
    Transform& character = _animator->transform();
    if (WalkingOverSnow && IsSnowBallExist && SnowBallReference)
        character.SetPosition(snowball::TopOfBall(*SnowBallReference));
    else
        character.SetLocalPosition(Vector3(0));
}

void AIController::Grow() {
    if (!CanGenerateSnowBall || !SnowBall) return;
    AddSnowBallSize(
        snowball::Growth(GetSnowBallSize(), maxSnowBallSize, TotalFillTime, actualVelocityFactor, Time::deltaTime()));
}

void AIController::Roll() {
    if (!SnowBallRenderer) return;
    // Never below the slowest roll, even standing still.
    float f = math::Clamp(actualVelocityFactor, 0.3f, 1.0f);
    if (GetSnowBallSize() < 1) f *= 2;
    SnowBallRenderer->transform().Rotate(Vector3(f * Time::deltaTime() * 200, 0, 0));
}

void AIController::UpdateTrail() {
    if (trailRenderer) trailRenderer->emitting = CanGenerateSnowBall && IsSnowBallExist;
}

void AIController::LateUpdate() {
    // The name tag faces the camera.
    Camera* camera = Camera::main();
    if (Name && camera) Name->transform().LookAt(camera->transform().position());
}

bool AIController::isAlreadyFallen() const { return GetAnimatorBool("Fall"); }
void AIController::SetIsAlreadyFallen(bool fallen) { SetAnimatorBool("Fall", fallen); }

float AIController::GetSnowBallSize() const { return snowball::Size(SnowBall.Get()); }

void AIController::AddSnowBallSize(float v) {
    snowball::AddToScale(SnowBall.Get(), v, minSnowBallSize, maxSnowBallSize);
}

void AIController::MinusSnowBallSize(float v) {
    PlaySnowBallParticles();
    snowball::AddToScale(SnowBall.Get(), -v, minSnowBallSize, maxSnowBallSize);
}

void AIController::SetSnowBallSize(float v) {
    snowball::SetScale(SnowBall.Get(), Vector3(v), minSnowBallSize, maxSnowBallSize);
}

void AIController::MakeSnowBallSmall(float smallFactor) {
    MinusSnowBallSize(smallFactor);
    // A ball worn down to 1 or less breaks up completely.
    if (GetSnowBallSize() <= 1) SetSnowBallSize(0);
}

void AIController::SetSnowBallSizeOnAddition(float factor) { AddSnowBallSize(factor); }
void AIController::SetSnowBallSizeOnSubtraction(float factor) { MinusSnowBallSize(factor); }

void AIController::PlaySnowBallParticles() { snowball::PlayBurst(SnowBallParticle.Get(), SnowBall.Get()); }

void AIController::MakeWalk() { SetAnimatorBool("Walk", true); }
void AIController::MakeIdle() { SetAnimatorBool("Walk", false); }

void AIController::MakeFastWalk() {
    SetLayer1Weight(0);
    SetAnimatorBool("FastWalk", true);
}

void AIController::MakeDance() {
    SetLayer1Weight(0);
    SetAnimatorBool("Win", true);
}

void AIController::MakeSnowBallLift() {
    SetAnimatorBool("Lifting", true);
    SetAnimatorBool("Walk", false);
    if (SnowBall) SnowBall->transform().SetLocalPosition(kBallOverHead);
}

void AIController::MakeSnowBallUnLift() {
    SetAnimatorBool("Lifting", false);
    if (SnowBall) SnowBall->transform().SetLocalPosition(kBallInFront);
}

void AIController::MakeLifting() {
    Log::Info("MakeLiftingIsCalled");
    SetAnimatorBool("Dragging", false);
    SetAnimatorBool("Lifting", true);
    SetLayer1Weight(1);
    if (SnowBall) SnowBall->transform().SetLocalPosition(kBallOverHead);
}

void AIController::MakeFall() {
    // 1. One fall at a time.
    if (isAlreadyFallen()) return;
    // 2. Lose the ball and lie down for a second.
    StartRoutine(falling());
    // 3. The clash.
    if (Sounds::Instance) Sounds::Instance->OnClashSound();
}

Routine AIController::falling() {
    SetSnowBallSize(0);
    if (Name) Name->SetEnabled(false);
    SetIsAlreadyFallen(true);
    co_await wait::Seconds(1);
    SetIsAlreadyFallen(false);
    if (Name) Name->SetEnabled(true);
}

Routine AIController::MakeSnowBallThrow() {
    if (!SnowBall) co_return;
    // 1. Aim 30 units down the track; wait for the swing.
    const Vector3 target = SnowBall->transform().position() + Vector3(0, 0, 30);
    co_await wait::Seconds(1.27);
    // 2. Every frame the ball eases toward the target, rolling as it goes.
    while (true) {
        if (!SnowBall) co_return;
        Transform& holder = SnowBall->transform();
        const Vector3 p0 = holder.position();
        holder.SetPosition(p0 + (target - p0) * math::Clamp(2 * Time::deltaTime(), 0.0f, 1.0f));
        if (SnowBallRenderer)
            SnowBallRenderer->transform().Rotate(Vector3(Time::fixedDeltaTime() * glm::distance(p0, holder.position()) *
                                                             (maxSnowBallSize - GetSnowBallSize()) * 1000,
                                                         0, 0));
        co_await wait::EndOfFrame();
    }
}

float AIController::Drag() const { return inputController ? inputController->DragDistance : 0.0f; }

void AIController::SetLayer1Weight(float weight) {
    if (_animator) _animator->SetLayerWeight(1, weight);
}

void AIController::SetAnimatorBool(const char* parameter, bool value) {
    if (_animator) _animator->SetBool(parameter, value);
}

bool AIController::GetAnimatorBool(const char* parameter) const { return _animator && _animator->GetBool(parameter); }

SNOWROLL_REGISTER(
    AIController,
    {SNOWROLL_FIELD(AIController, AI_Color),
     SNOWROLL_FIELD(AIController, inputController),
     SNOWROLL_FIELD(AIController, Name),
     SNOWROLL_FIELD(AIController, AllCharacters),
     SNOWROLL_FIELD(AIController, _charController),
     SNOWROLL_FIELD(AIController, _animator),
     SNOWROLL_FIELD(AIController, trailRenderer),
     SNOWROLL_FIELD(AIController, Speed),
     SNOWROLL_FIELD(AIController, TotalFillTime),
     SNOWROLL_FIELD(AIController, SnowBall),
     SNOWROLL_FIELD(AIController, SnowBallRenderer),
     SNOWROLL_FIELD(AIController, SnowBallReference),
     SNOWROLL_FIELD(AIController, SnowBallParticle),
     SNOWROLL_FIELD(AIController, AIPosition),
     SNOWROLL_FIELD(AIController, CanGenerateSnowBall),
     SNOWROLL_FIELD(AIController, IsSnowBallExist),
     SNOWROLL_FIELD(AIController, WalkingOverSnow),
     SNOWROLL_FIELD(AIController, useGravity),
     SNOWROLL_FIELD(AIController, targetViewAngle),
     SNOWROLL_FIELD(AIController, isAlreadyReached)},
    {SNOWROLL_METHOD(AIController, MakeSnowBallSmall), SNOWROLL_METHOD(AIController, SetSnowBallSizeOnAddition),
     SNOWROLL_METHOD(AIController, SetSnowBallSizeOnSubtraction), SNOWROLL_METHOD(AIController, PlaySnowBallParticles),
     SNOWROLL_METHOD(AIController, MakePlayerSpeedHigh), SNOWROLL_METHOD(AIController, MakePlayerSpeedNormal),
     SNOWROLL_METHOD(AIController, StopSnowBallGrowthAndTrail),
     SNOWROLL_METHOD(AIController, StartSnowBallGrowthAndTrail), SNOWROLL_METHOD(AIController, MakeWalk),
     SNOWROLL_METHOD(AIController, MakeIdle), SNOWROLL_METHOD(AIController, MakeFastWalk),
     SNOWROLL_METHOD(AIController, MakeDance), SNOWROLL_METHOD(AIController, MakeSnowBallLift),
     SNOWROLL_METHOD(AIController, MakeSnowBallUnLift), SNOWROLL_METHOD(AIController, MakeLifting),
     SNOWROLL_METHOD(AIController, MakeFall), SNOWROLL_METHOD(AIController, MakeSnowBallThrow)})

}  // namespace snowroll
