/*
 * Turns a touching collider into a hit on one of the match's racers, then lets callers act on that
 * hit without knowing which kind of racer it is. The lookup stops at the first match, and the
 * hit's methods forward to whichever pointer is set.
 */
#include "stages/RacerByRoot.h"

#include "host/core/GameObject.h"
#include "match/GameController.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"

namespace snowroll {
namespace {
// Compares object addresses, so an empty racer slot matches nothing.
bool Carries(const Behaviour* racer, const GameObject& root) { return racer && &racer->gameObject() == &root; }
}  // namespace

RacerHit RacerByRoot(const Collider& touching) {
    const GameController* match = GameController::Instance;
    if (!match) return {};
    const GameObject& root = touching.gameObject().root();
    if (Carries(match->playerController.Get(), root)) return {match->playerController.Get(), nullptr};
    for (AIController* rival : {match->blueAI.Get(), match->greenAI.Get(), match->YellowAI.Get()})
        if (Carries(rival, root)) return {nullptr, rival};
    return {};
}

// An empty hit answers false here and 0 for the size, so callers may ask without testing it first.
bool RacerHit::HasBall() const { return player ? player->IsSnowBallExist : rival && rival->IsSnowBallExist; }

float RacerHit::BallSize() const {
    return player ? player->GetSnowBallSize() : rival ? rival->GetSnowBallSize() : 0.0f;
}

void RacerHit::MakeFall() const {
    if (player) player->MakeFall();
    if (rival) rival->MakeFall();
}

void RacerHit::MakeSnowBallSmall(float amount) const {
    if (player) player->MakeSnowBallSmall(amount);
    if (rival) rival->MakeSnowBallSmall(amount);
}

}  // namespace snowroll
