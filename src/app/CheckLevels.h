#pragma once
// `snowroll check-levels`: every level (or one) raced headless for several
// seeds, once by the autopilot and once with a player who never moves, with
// a table per level. Fails when the autopilot cannot win a level for most
// seeds, when a standing player is not beaten by a rival, or when any run
// logs an error.
#include <string>

namespace snowroll {

struct CheckLevelsOptions {
    int seeds = 3;
    int level = 0;  // 0: every level
    // A recipe raced in place of the shipped level of its number (its file is Level<n>.recipe).
    std::string recipe;
};

// 0 when every level passes, 1 when one fails, 2 for bad arguments.
int CheckLevels(const CheckLevelsOptions& options);

}  // namespace snowroll
