#pragma once
// The ad placements manager and the game's one door to analytics design
// events. Only the part the match needs is here so far: the live instance,
// the banner and interstitial calls (nothing is loaded yet, so they show
// nothing) and AddEvent, which reaches analytics with or without a manager.
#include <string_view>

#include "host/core/Behaviour.h"

namespace snowroll {

class AdsManager : public Behaviour {
    SNOWROLL_BEHAVIOUR(AdsManager)
public:
    // The one live manager; null when none was created.
    static AdsManager* Instance;

    // Sends one design event, whether or not a manager exists.
    static void AddEvent(std::string_view name);

    // Reads the persistent banner flag.
    bool isBannerShowing() const;
    void ShowBanner();
    bool HasInterstitial();
    void ShowInterstitial();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace snowroll
