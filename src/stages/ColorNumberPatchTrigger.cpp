#include "stages/ColorNumberPatchTrigger.h"

#include "audio/Sounds.h"
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "match/GameController.h"
#include "player/PlayerController.h"

namespace snowroll {
namespace {
constexpr float kEaten = 0.8f;
constexpr float kMultiplierStep = 0.1f;
constexpr double kBlinkHalf = 0.3;
}  // namespace

void ColorNumberPatchTrigger::Start() {
    if (GameController::Instance) playerController = GameController::Instance->playerController;
}

bool ColorNumberPatchTrigger::IsLastOfRow() const {
    const GameObject* row = gameObject().parent();
    return !row || row->GetChild(row->childCount() - 1) == &gameObject();
}

void ColorNumberPatchTrigger::OnTriggerEnter(Collider& other) {
    // Whatever enters is taken for the thrown ball.
    GameObject& ball = other.gameObject();
    // 1.-2. The tick and the snow burst.
    if (Sounds::Instance) Sounds::Instance->OnTriggerSound();
    if (PlayerController* player = playerController.Get()) player->PlaySnowBallParticles();
    // 3. The patch eats a slice of the ball.
    Transform& t = ball.transform();
    t.SetLocalScale(t.localScale() - Vector3(kEaten));
    // 4. And raises the reward.
    if (GameController::Instance) GameController::Instance->IncentiveMultiplier += kMultiplierStep;
    // 5. The ball ends here when it is used up or the row is.
    if (t.localScale().x >= 0 && !IsLastOfRow()) return;
    t.SetLocalScale(Vector3(0));
    if (MeshRenderer* mesh = ball.GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (PlayerController* player = playerController.Get()) player->StopAllRoutines();
    blink_ = StartRoutine(ChangeColor());
}

Routine ColorNumberPatchTrigger::ChangeColor() {
    for (const Ref<ParticleSystem>& popper : Poppers)
        if (ParticleSystem* p = popper.Get()) p->Play();
    while (true) {
        if (TextMesh* label = text.Get()) label->SetEnabled(!label->enabled());
        co_await wait::Seconds(kBlinkHalf);
    }
}

SNOWROLL_REGISTER(ColorNumberPatchTrigger,
                  {SNOWROLL_FIELD(ColorNumberPatchTrigger, playerController),
                   SNOWROLL_FIELD(ColorNumberPatchTrigger, text), SNOWROLL_FIELD(ColorNumberPatchTrigger, Poppers)},
                  {})

}  // namespace snowroll
