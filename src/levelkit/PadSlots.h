#pragma once
// The rewarded pads and spike strips a recipe places on a stage:
//
//   pad at X Z speed         a pad that offers a speed boost for a video
//   pad at X Z protection    a pad that offers a shield for a video
//   spikes at X Z            a spike strip across X
//
// A pad is the props/RewardPad template with its RewardedController's `Type`
// and its label set; a spike strip is the props/SpikeStrip template. Both
// stand whole on their stage.
#include <string>
#include <vector>

#include "levelkit/JsonText.h"
#include "levelkit/Recipe.h"

namespace snowroll::levelkit {

// The slot kinds built here: "pad" and "spikes".
bool IsPadSlot(const Slot& slot);

// What is wrong with a pad or spike slot's words on a stage this wide; empty
// when it can be built (and for every other kind of slot).
std::vector<std::string> PadSlotFaults(const Slot& slot, double stageWidth);

// Fills the slot's object, which stands at the slot's place, with the pad or
// the strip.
void BuildPadSlot(Json& object, const Slot& slot);

}  // namespace snowroll::levelkit
