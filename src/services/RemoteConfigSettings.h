#pragma once
// Fetches the two remote switches once per launch and publishes them; the
// gameplay interface hides its optional rewarded offers unless both are on.
// The start runs as a routine, so frames go on while each step waits.
#include "host/core/Behaviour.h"
#include "host/core/LiveState.h"
#include "host/core/Routine.h"

namespace snowroll {

namespace remote {
struct ConfigResponse;
}

class RemoteConfigSettings : public Behaviour {
    SNOWROLL_BEHAVIOUR(RemoteConfigSettings)
public:
    static bool AdsEnabled;
    static bool RewardedVideoAvailable;

    void ApplyRemoteSettings(const remote::ConfigResponse& config);

    void Start() override;
    void OnDestroy() override;

private:
    Routine StartSequence();
    LiveState<int> subscription_;
};

}  // namespace snowroll
