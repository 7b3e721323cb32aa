#pragma once
// The glass walls and obstacles a recipe places on a stage (docs/levels.md):
//
//   wall at X Z add 10              one pane centred on X
//   wall at X Z add 10 sub 5        a pair side by side, the first on the left
//   wall at X Z add 5 add 10 width 12
//   obstacle at X Z grinder
//   obstacle at X Z hammer
//
// A pane's operation is add, sub, mul or div with its authored amount (the
// game turns 10 into a change of 4); `width` is each pane's, 6 by default.
// The two panes of a pair shatter together. A grinder spans 6.6 across its
// X; a hammer's head strikes at X, swung from a post on its left.
#include <string>
#include <vector>

#include "levelkit/JsonText.h"
#include "levelkit/Recipe.h"

namespace snowroll::levelkit {

// The slot kinds built here: "wall" and "obstacle".
bool IsWallSlot(const Slot& slot);

// What is wrong with a wall or obstacle slot's words on a stage this wide;
// empty when it can be built (and for every other kind of slot).
std::vector<std::string> WallSlotFaults(const Slot& slot, double stageWidth);

// Fills the slot's object, which stands at the slot's place and is reached by
// `path` from the scene's roots, with the panes or the obstacle.
void BuildWallSlot(Json& object, const Slot& slot, const std::string& path);

}  // namespace snowroll::levelkit
