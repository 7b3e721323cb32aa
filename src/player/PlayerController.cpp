#include "player/PlayerController.h"

#include <cmath>

#include "audio/Sounds.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/render/Camera.h"
#include "match/GameController.h"
#include "player/FootPrintController.h"
#include "player/InputController.h"
#include "player/QuorvelAnimationCharacter.h"
#include "player/SnowBallModel.h"

namespace snowroll {

PlayerController* PlayerController::instance = nullptr;

namespace {
const Vector3 kBallInFront{0, 0, 1.2f};
const Vector3 kBallOverHead{0, 3.56f, -1.02f};

bool MatchPaused() { return !GameController::Instance || GameController::Instance->GameMode == Mode::Pause; }
float Drag() { return InputController::Instance ? InputController::Instance->DragDistance : 0.0f; }
float Heading() { return InputController::Instance ? InputController::Instance->ViewAngle : 0.0f; }
Quaternion Yaw(float degrees) { return math::Euler(0, degrees, 0); }
}  // namespace

void PlayerController::Awake() { instance = this; }

void PlayerController::Start() {
    moveSpeed = Speed;
    if (!_charController) Log::Error("PlayerController on {}: no character mover is set", name());
    if (!_animator) Log::Error("PlayerController on {}: no animator is set", name());
    if (!SnowBall) Log::Error("PlayerController on {}: no ball holder (SnowBall) is set", name());
    if (TotalFillTime <= 0) Log::Error("PlayerController on {}: TotalFillTime must be above 0", name());
}

void PlayerController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerController::FixedUpdate() {
    // 1. How fast the mover really went, as a share of the walking speed.
    const float speedNow = _charController ? glm::length(_charController->velocity()) : 0.0f;
    actualVelocityFactor = moveSpeed > 0 ? speedNow / moveSpeed : 0.0f;
    // 2. The ball exists while it is above the smallest size, and only then is it shown.
    IsSnowBallExist = GetSnowBallSize() > minSnowBallSize;
    if (SnowBallRenderer) SnowBallRenderer->SetEnabled(IsSnowBallExist);
    // 3. Nothing else while the match is paused or the player lies fallen.
    if (MatchPaused() || isAlreadyFallen()) return;
    // 4. Move, grow, spin, trail.
    Move();
    Grow();
    Spin();
    UpdateTrail();
}

void PlayerController::Move() {
    if (!_charController || !_charController->enabled()) return;
    CharacterController& mover = *_charController;
    Transform& racer = mover.transform();
    const float h = Time::deltaTime();
    const float drag = Drag();
    // The ball keeps the racer off the walls only while there is a ball.
    mover.companionActive = IsSnowBallExist;

    // 1. The fall value: reset on the ground, growing downwards in the air.
    if (mover.isGrounded())
        v_velocity.y = 0;
    else
        v_velocity.y -= gravity * h;
    // 2. On a connector, pull the racer onto its centre line (x = 6 from level 4 on).
    if (GameController::Instance && GameController::Instance->playerPosition == Position::OnConnector) {
        const float centre = GameController::Instance->CurrentlySelectedLevel() >= 4 ? 6.0f : 0.0f;
        mover.Move(Vector3(centre - racer.position().x, 0, 0));
    }
    // 3. Fall by the fall value itself.
    mover.Move(v_velocity);
    // 4. This step's walk follows the heading the racer had before turning.
    v_movement = racer.forward() * drag;
    // 5. Turn to the input's heading.
    racer.SetLocalRotation(Yaw(-Heading()));
    // 6. Walk.
    mover.Move(v_movement * moveSpeed * h);
    // 7. Animation.
    ChooseAnimation(drag);
    // 8. Ride on top of the ball over lava bridges, else stand behind it.
    PlaceCharacter();
}

void PlayerController::ChooseAnimation(float drag) {
    // 1. The boost shows as a fast walk.
    SetAnimatorBool("FastWalk", IsSpeedBoosted);
    const bool lifting = GetAnimatorBool("Lifting");
    if (drag == 0) {
        // 2. Standing: the carrying layer only while the ball is held overhead.
        SetAnimatorBool("Walk", false);
        RollingSnowSound(false);
        SetLayer1Weight(lifting ? 1.0f : 0.0f);
    } else if (drag > 0) {
        // 3. Walking: pushing a ball rolls it on the snow, carrying it overhead does not.
        SetAnimatorBool("Walk", true);
        if (FootPrintController* steps = GetComponent<FootPrintController>()) steps->KeepLaying();
        if (IsSnowBallExist && lifting) {
            RollingSnowSound(false);
            SetLayer1Weight(1);
        } else if (IsSnowBallExist) {
            RollingSnowSound(true);
            SetLayer1Weight(0.7f);
        } else {
            RollingSnowSound(false);
            SetLayer1Weight(0);
        }
    }
}

void PlayerController::PlaceCharacter() {
    if (!_animator) return;
    Transform& character = _animator->transform();
    if (WalkingOverSnow && IsSnowBallExist && SnowBallReference) {
        character.SetPosition(snowball::TopOfBall(*SnowBallReference));
    } else {
        character.SetLocalPosition(Vector3(0));
    }
}

void PlayerController::Grow() {
    if (!CanGenerateSnowBall || !SnowBall || TotalFillTime <= 0) return;
    // Closer to the largest size grows slower; a small ball grows twice as fast.
    AddToBallScale(
        snowball::Growth(GetSnowBallSize(), maxSnowBallSize, TotalFillTime, actualVelocityFactor, Time::deltaTime()));
}

void PlayerController::Spin() {
    if (!SnowBallRenderer) return;
    const float v = actualVelocityFactor;
    const float r = (v == 0 || !CanRotateSnowBall) ? 0.0f : math::Clamp(v, 0.3f, 1.0f);
    float degrees = r * 200 * Time::deltaTime();
    if (GetSnowBallSize() < 1) degrees *= 2;
    if (degrees != 0) SnowBallRenderer->transform().Rotate(Vector3(degrees, 0, 0));
}

void PlayerController::UpdateTrail() {
    if (trailRenderer) trailRenderer->emitting = CanGenerateSnowBall && IsSnowBallExist;
}

void PlayerController::LateUpdate() {
    // The name tag faces the camera.
    Camera* camera = Camera::main();
    if (Name && camera) Name->transform().LookAt(camera->transform().position());
}

bool PlayerController::isAlreadyFallen() const { return GetAnimatorBool("Fall"); }

void PlayerController::SetIsAlreadyFallen(bool fallen) {
    if (fallen) SetLayer1Weight(0);
    SetAnimatorBool("Fall", fallen);
}

float PlayerController::GetSnowBallSize() const { return snowball::Size(SnowBall.Get()); }

void PlayerController::SetBallScale(const Vector3& scale) {
    snowball::SetScale(SnowBall.Get(), scale, minSnowBallSize, maxSnowBallSize);
}

void PlayerController::AddToBallScale(float amount) {
    snowball::AddToScale(SnowBall.Get(), amount, minSnowBallSize, maxSnowBallSize);
}

void PlayerController::SetSnowBallSizeOnAddition(float factor) { AddToBallScale(factor); }

void PlayerController::SetSnowBallSizeOnSubtraction(float factor) {
    PlaySnowBallParticles();
    AddToBallScale(-factor);
}

void PlayerController::SetSnowBallSizeOnMultiplication(float factor) { AddToBallScale(factor); }

void PlayerController::MakeSnowBallSmall(float smallFactor) {
    PlaySnowBallParticles();
    AddToBallScale(-smallFactor);
    // A ball worn down to 1 or less breaks up completely.
    if (GetSnowBallSize() <= 1) SetBallScale(Vector3(0));
}

void PlayerController::SetHalfSnowBallSizeForReward() {
    SetBallScale(Vector3((minSnowBallSize + maxSnowBallSize) / 2));
}

void PlayerController::PlaySnowBallParticles() { snowball::PlayBurst(SnowBallParticle.Get(), SnowBall.Get()); }

void PlayerController::NormalizeTheBallScale() {
    if (!SnowBall || !SnowBallRenderer) return;
    Transform& holder = SnowBall->transform();
    Transform& mesh = SnowBallRenderer->transform();
    // 1. The scale the holder's parent puts on everything below it.
    const float k = holder.parent() ? holder.parent()->localScale().x : 1.0f;
    // 2. Take the mesh out, as it stands in the world.
    mesh.SetParent(nullptr, true);
    // 3. The holder is back to size 1.
    holder.SetLocalScale(Vector3(1));
    // 4. The mesh makes up for the parent's scale.
    mesh.SetLocalScale(mesh.localScale() * k);
    // 5. Put the mesh back, as it stands in the world.
    mesh.SetParent(&holder, true);
}

void PlayerController::MakePlayerSpeedHigh(float newSpeed) {
    if (!IsSpeedBoosted) moveSpeed = newSpeed;
}

void PlayerController::MakePlayerSpeedNormal() {
    if (!IsSpeedBoosted) moveSpeed = Speed;
}

void PlayerController::MakeWalk() { SetAnimatorBool("Walk", true); }
void PlayerController::MakeIdle() { SetAnimatorBool("Walk", false); }
void PlayerController::MakeFastWalk() { SetAnimatorBool("FastWalk", true); }

void PlayerController::MakeThrow() {
    SetLayer1Weight(0);
    SetAnimatorBool("Win", true);
}

void PlayerController::MakeSnowBallLift() {
    SetAnimatorBool("Lifting", true);
    SetAnimatorBool("Walk", false);
    if (SnowBall) SnowBall->transform().SetLocalPosition(kBallOverHead);
}

void PlayerController::MakeSnowBallUnLift() {
    SetAnimatorBool("Lifting", false);
    if (SnowBall) SnowBall->transform().SetLocalPosition(kBallInFront);
}

void PlayerController::MakeLifting() {
    Log::Info("MakeLiftingIsCalled");
    SetAnimatorBool("Dragging", false);
    SetAnimatorBool("Lifting", true);
    SetLayer1Weight(1);
    if (SnowBall) SnowBall->transform().SetLocalPosition(kBallOverHead);
}

void PlayerController::MakeFall() {
    // 1. One fall at a time.
    if (isAlreadyFallen()) return;
    // 2. Lose the ball and lie down for a second.
    StartRoutine(falling());
    // 3. The clash.
    if (Sounds::Instance) Sounds::Instance->OnClashSound();
    // 4. The current touch stops steering until the finger is pressed again.
    if (InputController* input = InputController::Instance) {
        input->DragDistance = 0;
        input->Invalid = true;
    }
    // 5. No more rolling.
    RollingSnowSound(false);
}

Routine PlayerController::falling() {
    SetBallScale(Vector3(0));
    if (Name) Name->SetEnabled(false);
    SetIsAlreadyFallen(true);
    co_await wait::Seconds(1);
    SetIsAlreadyFallen(false);
    if (Name) Name->SetEnabled(true);
}

void PlayerController::ChangeViewAngle(const Vector3& Point) {
    if (!_charController) return;
    Transform& racer = _charController->transform();
    const Vector3 own = racer.position();
    const float a = std::atan2(Point.z - own.z, Point.x - own.x) * 57.29578f;
    racer.SetLocalRotation(Yaw(-(a + 270)));
}

void PlayerController::ChangeViewAngleDefault() {
    if (_charController) _charController->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
}

Routine PlayerController::MakePlayerSpeedBoostUp() {
    // 1. Faster walking and faster growth for 15 s.
    MakePlayerSpeedHigh(Speed * 1.7f);
    IsSpeedBoosted = true;
    TotalFillTime *= 0.5f;
    Log::Info("I AM HERE");
    co_await wait::Seconds(15);
    // 2. Back to normal; a boost still running keeps its own halving of the fill time.
    Log::Info("NOW I AM HERE");
    IsSpeedBoosted = false;
    MakePlayerSpeedNormal();
    TotalFillTime *= 2;
}

Routine PlayerController::MakeSnowBallProtected() {
    // 1. The colourful, unbreakable ball for 10 s. A protection started while
    //    the ball still looks protected keeps the look remembered before it.
    if (SnowBallRenderer && !materialBeforeProtection_) materialBeforeProtection_ = SnowBallRenderer->material;
    if (SnowBallRenderer) SnowBallRenderer->material = ColorfulMat;
    CanBreakable = false;
    Log::Info("I AM HERE");
    co_await wait::Seconds(10);
    // 2. Every protection ends on its own: the ball's look back, breakable again.
    Log::Info("NOW I AM HERE");
    if (SnowBallRenderer && materialBeforeProtection_) SnowBallRenderer->material = *materialBeforeProtection_;
    materialBeforeProtection_.reset();
    CanBreakable = true;
}

Routine PlayerController::MakeSnowBallThrow() {
    if (!SnowBall) co_return;
    // 1. A size-1 holder, aimed 30 units down the track; wait for the swing.
    NormalizeTheBallScale();
    const Vector3 target = SnowBall->transform().position() + Vector3(0, 0, 30);
    co_await wait::Seconds(1.17);
    // 2. The throwing character lets go.
    if (QuorvelAnimationCharacter::Instance) QuorvelAnimationCharacter::Instance->MakeThrow();
    co_await wait::Seconds(0.1);
    // 3. The ball eases toward the target, rolling as it goes, until the routines are stopped.
    while (true) {
        co_await wait::NextPhysicsStep();
        if (!SnowBall) co_return;
        Transform& holder = SnowBall->transform();
        const float h = Time::deltaTime();
        const Vector3 p0 = holder.position();
        holder.SetPosition(p0 + (target - p0) * math::Clamp(2 * h, 0.0f, 1.0f));
        if (SnowBallRenderer)
            SnowBallRenderer->transform().Rotate(
                Vector3(h * glm::distance(p0, holder.position()) * (maxSnowBallSize - GetSnowBallSize()) * 1000, 0, 0));
    }
}

void PlayerController::SetLayer1Weight(float weight) {
    if (_animator) _animator->SetLayerWeight(1, weight);
}

void PlayerController::SetAnimatorBool(const char* parameter, bool value) {
    if (_animator) _animator->SetBool(parameter, value);
}

bool PlayerController::GetAnimatorBool(const char* parameter) const {
    return _animator && _animator->GetBool(parameter);
}

void PlayerController::RollingSnowSound(bool on) {
    if (Sounds::Instance) Sounds::Instance->OnSnowSound(on);
}

SNOWROLL_REGISTER(PlayerController,
                  {SNOWROLL_FIELD(PlayerController, Name), SNOWROLL_FIELD(PlayerController, AllCharacters),
                   SNOWROLL_FIELD(PlayerController, _charController), SNOWROLL_FIELD(PlayerController, _animator),
                   SNOWROLL_FIELD(PlayerController, trailRenderer), SNOWROLL_FIELD(PlayerController, Speed),
                   SNOWROLL_FIELD(PlayerController, TotalFillTime), SNOWROLL_FIELD(PlayerController, SnowBall),
                   SNOWROLL_FIELD(PlayerController, SnowBallRenderer),
                   SNOWROLL_FIELD(PlayerController, SnowBallReference),
                   SNOWROLL_FIELD(PlayerController, SnowBallParticle), SNOWROLL_FIELD(PlayerController, ColorfulMat),
                   SNOWROLL_FIELD(PlayerController, CanGenerateSnowBall),
                   SNOWROLL_FIELD(PlayerController, CanRotateSnowBall), SNOWROLL_FIELD(PlayerController, CanBreakable),
                   SNOWROLL_FIELD(PlayerController, IsSnowBallExist), SNOWROLL_FIELD(PlayerController, WalkingOverSnow),
                   SNOWROLL_FIELD(PlayerController, IsSpeedBoosted)},
                  {SNOWROLL_METHOD(PlayerController, SetSnowBallSizeOnAddition),
                   SNOWROLL_METHOD(PlayerController, SetSnowBallSizeOnSubtraction),
                   SNOWROLL_METHOD(PlayerController, SetSnowBallSizeOnMultiplication),
                   SNOWROLL_METHOD(PlayerController, MakeSnowBallSmall),
                   SNOWROLL_METHOD(PlayerController, SetHalfSnowBallSizeForReward),
                   SNOWROLL_METHOD(PlayerController, PlaySnowBallParticles),
                   SNOWROLL_METHOD(PlayerController, NormalizeTheBallScale),
                   SNOWROLL_METHOD(PlayerController, MakePlayerSpeedHigh),
                   SNOWROLL_METHOD(PlayerController, MakePlayerSpeedNormal),
                   SNOWROLL_METHOD(PlayerController, StopSnowBallGrowthAndTrail),
                   SNOWROLL_METHOD(PlayerController, StartSnowBallGrowthAndTrail),
                   SNOWROLL_METHOD(PlayerController, MakeWalk),
                   SNOWROLL_METHOD(PlayerController, MakeIdle),
                   SNOWROLL_METHOD(PlayerController, MakeFastWalk),
                   SNOWROLL_METHOD(PlayerController, MakeThrow),
                   SNOWROLL_METHOD(PlayerController, MakeSnowBallLift),
                   SNOWROLL_METHOD(PlayerController, MakeSnowBallUnLift),
                   SNOWROLL_METHOD(PlayerController, MakeLifting),
                   SNOWROLL_METHOD(PlayerController, MakeFall),
                   SNOWROLL_METHOD(PlayerController, ChangeViewAngleDefault),
                   SNOWROLL_METHOD(PlayerController, MakePlayerSpeedBoostUp),
                   SNOWROLL_METHOD(PlayerController, MakeSnowBallProtected),
                   SNOWROLL_METHOD(PlayerController, MakeSnowBallThrow)})

}  // namespace snowroll
