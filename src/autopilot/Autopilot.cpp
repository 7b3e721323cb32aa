#include "autopilot/Autopilot.h"

#include <cmath>

#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "match/GameController.h"
#include "match/SceneController.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"
#include "stages/CompletionStageController.h"

namespace snowroll {

bool Autopilot::Forced = false;

namespace {

// Where the finger goes down (clear of the buttons), as shares of the screen, and how far it drags.
constexpr float kAnchorX = 0.5f, kAnchorY = 0.36f;
constexpr float kDragShare = 0.2f;
// Seconds after engaging before the start is pressed, so the level has opened.
constexpr float kStartDelay = 0.5f;
// A racer that covers less than this in `kStuckSeconds` while dragged is lifted and pressed again.
constexpr float kStuckDistance = 0.05f;
constexpr float kStuckSeconds = 0.4f;

// A search of every open object: looked for again at most this often while it is missing.
constexpr float kSearchEvery = 1;

Button* FindStartButton() {
    for (GameObject* root : World::Current()->Roots())
        for (Button* button : root->GetComponentsInChildren<Button>(true))
            if (button->gameObject().name() == "StartButton") return button;
    return nullptr;
}

autopilot::Situation Look(const GameController& match, const PlayerController& player) {
    autopilot::Situation now;
    now.at = autopilot::Ground(player.transform().position());
    now.ball = player.IsSnowBallExist ? player.GetSnowBallSize() : 0.0f;
    now.onConnector = match.playerPosition == Position::OnConnector;
    for (const Ref<AIController>* rival : {&match.blueAI, &match.greenAI, &match.YellowAI}) {
        const AIController* r = rival->Get();
        if (!r || !r->gameObject().activeInHierarchy() || r->isAlreadyFallen()) continue;
        now.rivals.push_back(
            {autopilot::Ground(r->transform().position()), r->IsSnowBallExist ? r->GetSnowBallSize() : 0});
    }
    return now;
}

}  // namespace

Button* Autopilot::StartButton() {
    if (!start_ && Time::time() >= nextSearch_) {
        start_ = FindStartButton();
        nextSearch_ = Time::time() + kSearchEvery;
    }
    return start_.Get();
}

bool Autopilot::FinishTaken() const {
    const CompletionStageController* finish = course_.finishLine.Get();
    return finish && finish->isTriggered();
}

bool Autopilot::OnMainScreen() {
    const GameController* match = GameController::Instance;
    const Button* start = StartButton();
    return match && match->GameMode == Mode::Pause && start && start->gameObject().activeInHierarchy();
}

bool Autopilot::Touched() const {
    if (Input::GetMouseButtonDown() && !wentDown_) return true;
    if (Input::GetMouseButton() && !held_) return true;
    return held_ && !wentDown_ && Input::mousePosition() != pointer_;
}

void Autopilot::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (Forced && !driving_) driving_ = true;
    if (!driving_) {
        // The demo waits for a main screen nobody touches.
        const bool idle = idleSeconds > 0 && OnMainScreen() && !Input::GetMouseButton() && !Input::GetMouseButtonUp();
        idle_ = idle ? idle_ + dt : 0;
        if (idle_ < idleSeconds || idleSeconds <= 0) return;
        driving_ = demo_ = true;
        engagedFor_ = 0;
        startPressed_ = false;
    }
    if (demo_ && (Touched() || FinishTaken())) {
        StopDemo();
        return;
    }
    wentDown_ = false;
    engagedFor_ += dt;
    if (!startPressed_ && engagedFor_ >= kStartDelay && OnMainScreen()) {
        if (Button* start = StartButton()) start->Click();
        startPressed_ = true;
        return;
    }
    Drive();
}

void Autopilot::Drive() {
    const GameController* match = GameController::Instance;
    const PlayerController* player = match ? match->playerController.Get() : nullptr;
    if (!player || match->GameMode == Mode::Pause) {
        Release();
        return;
    }
    if (!course_.ready() && Time::time() >= nextRead_) {
        course_ = autopilot::Course::Read();
        nextRead_ = Time::time() + kSearchEvery;
    }
    autopilot::Situation now = Look(*match, *player);
    const float moved = glm::length(now.at - lastAt_);
    lastAt_ = now.at;
    standingFor_ = (moved < kStuckDistance) ? standingFor_ + Time::deltaTime() : 0;
    now.stuckSeconds = standingFor_;
    const Vector2 way = pilot_.Steer(course_, now);

    // A drag the controller stopped seeing (a lift ride, a cancelled touch) is lifted and pressed again.
    stuckFor_ = (held_ && moved < kStuckDistance) ? stuckFor_ + Time::deltaTime() : 0;
    if (way == Vector2(0) || stuckFor_ > kStuckSeconds) {
        Release();
        stuckFor_ = 0;
        return;
    }
    const Vector2 screen = Input::screenSize();
    const Vector2 anchor{screen.x * kAnchorX, screen.y * kAnchorY};
    if (!held_) {
        Input::QueueDown(anchor);
        held_ = wentDown_ = true;
        pointer_ = anchor;
        return;
    }
    // Screen up is the track's forward and screen right its right.
    pointer_ = anchor + way * (screen.x * kDragShare);
    Input::QueueMove(pointer_);
}

void Autopilot::Release() {
    if (held_) Input::QueueUp();
    held_ = wentDown_ = false;
}

void Autopilot::StopDemo() {
    Release();
    driving_ = demo_ = false;
    idle_ = 0;
    // The demo's race never counts: the main screen opens again as it was.
    SceneController::Load("GamePlay");
}

void Autopilot::OnDisable() { Release(); }

SNOWROLL_REGISTER(Autopilot, {SNOWROLL_FIELD(Autopilot, idleSeconds)}, {})

}  // namespace snowroll
