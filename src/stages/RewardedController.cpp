/*
 * Polls for a ready video each frame to show or hide the pad, while the trigger callbacks follow
 * the player's visit. Entering presses the button, staying adds up time until an offer is made,
 * and leaving resets both. The offer's callback leads to OnWatchAdSuccesfully, which starts the
 * boost on the match's player and hides the pad's parent.
 */
#include "stages/RewardedController.h"

#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "match/GameController.h"
#include "player/PlayerController.h"
#include "services/AdsManager.h"
#include "services/RewardedOffer.h"

namespace snowroll {
namespace {

constexpr float kPressDepth = 0.5f;

bool IsPlayer(const Collider& other) { return other.gameObject().CompareTag("Player"); }

}  // namespace

void RewardedController::Start() {
    // The resting place is taken from the scene before any press; pressing and releasing are both
    // computed from it, so repeated entries do not sink the button further.
    if (GameObject* button = Button.Get()) UnpressedState = button->transform().position();
    canShowVideo = true;
}

// Shown exactly while a video is ready (asking also orders one when none is).
void RewardedController::Update() {
    const bool ready = AdsManager::Instance && AdsManager::Instance->IsRewardedAdReady();
    if (MeshRenderer* renderer = ButtonRenderer.Get()) renderer->SetEnabled(ready);
    // The pad's own object is not switched here, only its children and the renderer, so this
    // polling can bring them back.
    for (const auto& child : gameObject().children()) child->SetActive(ready);
}

void RewardedController::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    if (MeshRenderer* renderer = ButtonRenderer.Get()) renderer->material = Green;
    if (GameObject* button = Button.Get()) button->transform().SetPosition(UnpressedState - Vector3(0, kPressDepth, 0));
}

void RewardedController::OnTriggerStay(Collider& other) {
    if (!IsPlayer(other)) return;
    AdsManager* ads = AdsManager::Instance;
    // Time is tested before it is added, and must exceed the delay. With a delay of 1 and reports
    // 0.25 s apart, five reports bring it to 1.25 and the sixth can offer. If no video is ready by
    // then, the first later report that finds one makes the offer.
    const bool ready = ads && stayTime > delay && ads->IsRewardedAdReady();
    if (ready && canShowVideo) {
        // The callback holds a Ref instead of a bare this, so a reward arriving after the pad is
        // gone does nothing.
        RewardedOffer::Offer("RV_OnTriggerStay", [alive = Ref<RewardedController>(this)] {
            if (RewardedController* pad = alive.Get()) pad->OnWatchAdSuccesfully();
        });
        canShowVideo = false;
        return;
    }
    stayTime += Time::deltaTime();
}

void RewardedController::OnTriggerExit(Collider& other) {
    if (!IsPlayer(other)) return;
    if (MeshRenderer* renderer = ButtonRenderer.Get()) renderer->material = Yellow;
    if (GameObject* button = Button.Get()) button->transform().SetPosition(UnpressedState);
    stayTime = 0;
    canShowVideo = true;
}

// The offer's wait has already let go of the reward notification.
void RewardedController::OnWatchAdSuccesfully() {
    const RewardType type = RewardedPadFields::Type;
    // Other types return before the parent is hidden, so such a pad stays in place.
    if (type != RewardType::SpeedBooster && type != RewardType::ProtectionBooster) return;
    PlayerController* player = GameController::Instance ? GameController::Instance->playerController.Get() : nullptr;
    if (player) {
        if (type == RewardType::ProtectionBooster)
            player->StartRoutine(player->MakeSnowBallProtected());
        else
            player->StartRoutine(player->MakePlayerSpeedBoostUp());
    }
    // Outside the player check, so the pad goes even when there is nobody to reward. The boost
    // routines run on the player, not on the object being switched off.
    if (GameObject* holder = gameObject().parent()) holder->SetActive(false);
}

SNOWROLL_REGISTER(RewardedController,
                  {SNOWROLL_FIELD(RewardedController, Button), SNOWROLL_FIELD(RewardedController, ButtonRenderer),
                   SNOWROLL_FIELD(RewardedController, Green), SNOWROLL_FIELD(RewardedController, Yellow),
                   SNOWROLL_FIELD(RewardedPadFields, Type), SNOWROLL_FIELD(RewardedController, UnpressedState),
                   SNOWROLL_FIELD(RewardedController, stayTime), SNOWROLL_FIELD(RewardedController, delay),
                   SNOWROLL_FIELD(RewardedController, offerPanelEnabled),
                   SNOWROLL_FIELD(RewardedController, canShowVideo)},
                  {SNOWROLL_METHOD(RewardedController, OnWatchAdSuccesfully)})

}  // namespace snowroll
