#pragma once
// A level recipe: the stages in race order, the connector between each pair,
// the rivals' tuning and the slots later stages fill. ParseRecipe reads the
// line format of docs/levels.md and checks that the layout can be built; a
// recipe with any fault comes back without a plan, with one message per fault
// naming the recipe and the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snowroll::levelkit {

enum class ConnectorKind { Water, Lava, Stairs, Trolley };

const char* KindName(ConnectorKind kind);

// Something a later part of the game builds on a stage: a wall, an obstacle,
// a pickup, a pad or the finish. Only its place is read for now; the words
// after it are kept for whoever builds it.
struct Slot {
    std::string kind;
    double x = 0;
    double z = 0;
    std::vector<std::string> words;
    int line = 0;
};

struct StagePlan {
    double from = 0;  // z of its near edge
    double to = 0;    // z of its far edge
    double width = 0;
    int points = 8;  // wander points
    std::vector<Slot> slots;
    int line = 0;
};

struct ConnectorPlan {
    ConnectorKind kind = ConnectorKind::Water;
    double length = 0;
    int line = 0;
};

struct Tuning {
    double speed = 0;
    double fill = 0;
    int rivals = 3;
    double mitigation = 0.5;
};

struct Recipe {
    std::string name;   // "Level2": the scene it becomes
    int level = 0;      // the number in the name
    double centre = 0;  // x of the player's lanes
    Tuning tuning;
    std::vector<StagePlan> stages;
    // connectors[i] joins stages[i] and stages[i + 1].
    std::vector<ConnectorPlan> connectors;
};

struct ParsedRecipe {
    std::optional<Recipe> recipe;
    std::vector<std::string> errors;
};

// `name` is the recipe's file name without its extension: "Level" + n.
ParsedRecipe ParseRecipe(std::string_view text, std::string_view name);

}  // namespace snowroll::levelkit
