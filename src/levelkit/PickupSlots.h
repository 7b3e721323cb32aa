#pragma once
// Gold coins along the stages. A recipe line `gold at X Z count N step S`
// lays a row of N coins from (X, Z) forward along the track, S apart
// (defaults: 5 coins, 3 apart); the row must lie on its stage.
#include <optional>
#include <string>

#include "levelkit/JsonText.h"
#include "levelkit/Recipe.h"

namespace snowroll::levelkit {

// A fault of a gold row on its stage, or none.
std::optional<std::string> GoldRowFault(const Slot& slot, const StagePlan& stage);

// Every stage's coins, under one object; null when the recipe has none.
Json GoldPickups(const Recipe& recipe);

}  // namespace snowroll::levelkit
