#pragma once
// The finish of a level and the small markers along it: the finish volume
// with its arch, the player's spot and the starter volume before it, then the
// row of numbered colour patches the thrown ball rolls over; walkthrough
// blinkers and sliding doors where a recipe asks for them.
#include "levelkit/JsonText.h"
#include "levelkit/Recipe.h"

namespace snowroll::levelkit {

// The finish at z needs the track to run on to z + kFinishReach for its patches.
inline constexpr double kFinishReach = 30;
// The finish volume's depth around its z; nothing wanders within kPointMargin
// before it.
inline constexpr double kFinishDepth = 2;
inline constexpr int kColourPatches = 8;

// Adds the finish, blinker and door objects of stage `index` to its object.
void AddFinishSlots(Json& stage, const Recipe& recipe, size_t index);

}  // namespace snowroll::levelkit
