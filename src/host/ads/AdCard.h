#pragma once
// What the stand-in ad network puts on screen, as interface objects kept
// across scene loads so they sit over every scene's interface: the
// full-screen card of a shown ad (a countdown and a close button; pressing
// anywhere else on it does nothing, so the game under it gets no touch) and
// the banner's strip at the bottom.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll::ads {

class FullScreenAd;

// The card's own behaviour: keeps the countdown current and closes the ad
// when its close button is pressed.
class AdCard : public Behaviour {
    SNOWROLL_BEHAVIOUR(AdCard)
public:
    void Close();
    void Update() override;
};

GameObject& MakeAdCard(World& world, const FullScreenAd& ad);
GameObject& MakeBannerStrip(World& world, float height);

// "Reward in 4", "Ends in 4"; "Reward earned" / "Closing" once the time is up.
std::string CountdownText(bool rewarded, float secondsLeft);

}  // namespace snowroll::ads
