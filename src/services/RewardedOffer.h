#pragma once
// The shape every rewarded placement shares: ask whether a video is ready;
// if not, the caller shows its no-video panel; if so, wait for the reward,
// show the video and send the placement's event. The reward runs once, and
// the wait ends when the video closes or never opens, so a video closed
// early never pays later on another placement's video.
#include <functional>
#include <string_view>

namespace snowroll::RewardedOffer {

// False, with nothing shown and nothing sent, when no video is ready.
bool Offer(std::string_view event, std::function<void()> onReward);

}  // namespace snowroll::RewardedOffer
