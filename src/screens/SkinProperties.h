#pragma once
// A shop entry's skin: its number and how many rewarded videos unlock it.
// The saved count is seeded from requiredRV the first time the entry starts
// and only goes down after that, so progress towards a skin survives.
#include "host/core/Behaviour.h"

namespace snowroll {

class SkinProperties : public Behaviour {
    SNOWROLL_BEHAVIOUR(SkinProperties)
public:
    int index = 0;
    int requiredRV = 0;

    // Videos still needed; -1 until seeded.
    int RequiredRewardedVideos() const;
    void SetRequiredRewardedVideos(int count);

    void Start() override;
};

}  // namespace snowroll
