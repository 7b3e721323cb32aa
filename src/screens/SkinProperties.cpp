/*
 * Keeps a shop entry's video count in saved data under its index, and writes the starting count
 * when the entry starts.
 */
#include "screens/SkinProperties.h"

#include "match/SavedKeys.h"

namespace snowroll {

int SkinProperties::RequiredRewardedVideos() const { return saved::RequiredRewardedVideosForSkin(index).Get(); }

void SkinProperties::SetRequiredRewardedVideos(int count) { saved::RequiredRewardedVideosForSkin(index).Set(count); }

void SkinProperties::Start() {
    // A saved 0 is not -1, so a finished skin is not seeded again.
    if (RequiredRewardedVideos() == -1) SetRequiredRewardedVideos(requiredRV);
}

SNOWROLL_REGISTER(SkinProperties, {SNOWROLL_FIELD(SkinProperties, index), SNOWROLL_FIELD(SkinProperties, requiredRV)},
                  {})

}  // namespace snowroll
