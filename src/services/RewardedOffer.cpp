/*
 * Ties one reward callback to the ads manager's two rewarded events through a shared record of
 * both subscriptions. Whichever event comes first removes both, so the callback runs at most once.
 */
#include "services/RewardedOffer.h"

#include <memory>

#include "services/AdsManager.h"

namespace snowroll::RewardedOffer {

bool Offer(std::string_view event, std::function<void()> onReward) {
    AdsManager* ads = AdsManager::Instance;
    if (!ads || !ads->IsRewardedAdReady()) return false;
    struct Waiting {
        Ref<AdsManager> ads;
        int reward = 0;
        int closed = 0;
        void End() const {
            if (AdsManager* manager = ads.Get()) {
                manager->onRewardedVideoResult.Unsubscribe(reward);
                manager->onRewardedVideoClosed.Unsubscribe(closed);
            }
        }
    };
    auto waiting = std::make_shared<Waiting>();
    waiting->ads = ads;
    waiting->reward = ads->onRewardedVideoResult.Subscribe([waiting, onReward = std::move(onReward)] {
        // Ends the wait before paying, so a reward that starts another offer can't be paid again
        // through this one.
        waiting->End();
        if (onReward) onReward();
    });
    waiting->closed = ads->onRewardedVideoClosed.Subscribe([waiting] { waiting->End(); });
    // Comes after both subscriptions because it may raise onRewardedVideoClosed at once, when no
    // held ad can be shown. The offer then ends unpaid, yet the result is still true.
    ads->ShowRewardedAd();
    AdsManager::AddEvent(event);
    return true;
}

}  // namespace snowroll::RewardedOffer
