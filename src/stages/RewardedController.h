#pragma once
// A rewarded floor pad: shown only while a rewarded video is ready. The
// player standing on it past its delay is offered the video; the reward
// starts a speed boost or a protected ball and takes the pad away for the
// rest of the level. One offer per visit; stepping off re-arms it.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"

namespace snowroll {

enum class RewardType {
    cash,
    gold,
    grenade,
    healthkit,
    SkipLevel,
    RevealColor,
    Bomb,
    Hint,
    unlock,
    coin,
    SpeedBooster,
    ProtectionBooster
};

// The pad's fields. The behaviour's Type() would hide a `Type` field declared
// in the behaviour itself, so they live in this base and code reaches `Type`
// through it.
class RewardedPadFields : public Behaviour {
public:
    Ref<GameObject> Button;
    Ref<MeshRenderer> ButtonRenderer;
    Material Green;
    Material Yellow;
    RewardType Type = RewardType::coin;
    Vector3 UnpressedState{0, 0, 0};
    float stayTime = 0;
    float delay = 1;
    bool offerPanelEnabled = false;
    bool canShowVideo = true;
};

class RewardedController : public RewardedPadFields {
    SNOWROLL_BEHAVIOUR(RewardedController)
public:
    void OnWatchAdSuccesfully();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::RewardType, cash, gold, grenade, healthkit, SkipLevel, RevealColor, Bomb, Hint, unlock, coin,
              SpeedBooster, ProtectionBooster)
