#pragma once
// Turns a checked recipe into the text of its "Level" + n scene: the stages'
// floors, walls and wander points; across each gap one lane per racer with
// that racer's copy of the connector, gated so only its owner walks in; the
// rivals' stage records and entry points; the lane layers; the dressing.
#include <string>

#include "levelkit/Recipe.h"

namespace snowroll::levelkit {

// The recipe must have come from ParseRecipe without faults.
std::string LevelSceneText(const Recipe& recipe);

}  // namespace snowroll::levelkit
