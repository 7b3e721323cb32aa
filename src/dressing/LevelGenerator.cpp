/*
 * On start, builds a grid centred on zero from two templates, with the walls as children of this
 * object and at most one player placed outside it. Without both templates nothing is instantiated.
 */
#include "dressing/LevelGenerator.h"

#include "host/core/Log.h"
#include "host/core/Random.h"

namespace snowroll {

void LevelGenerator::Start() { Generate(); }

void LevelGenerator::Generate() {
    if (!wall || !player) {
        Log::Error("LevelGenerator on {}: it needs both a wall and a player template, no grid is built", name());
        return;
    }
    const Quaternion still(1, 0, 0, 0);
    // The step of 2 sets the last cell: a width of 10 gives x = 0, 2 to 10, so cellX runs from -5
    // to 5, while a width of 5 stops at x = 4.
    for (int x = 0; x <= width; x += 2)
        for (int z = 0; z <= height; z += 2) {
            const float cellX = static_cast<float>(x) - static_cast<float>(width) * 0.5f;
            const float cellZ = static_cast<float>(z) - static_cast<float>(height) * 0.5f;
            if (Random::Range(0.0f, 1.0f) > 0.7f) {
                GameObject::Instantiate(*wall, {cellX, 1, cellZ}, still, &gameObject()).SetActive(true);
            } else if (!playerSpawned) {
                // The flag outlives the loop, so later free cells stay empty and a second pass
                // would add no other player.
                GameObject::Instantiate(*player, {cellX, 1.25f, cellZ}, still).SetActive(true);
                playerSpawned = true;
            }
        }
}

SNOWROLL_REGISTER(LevelGenerator,
                  {SNOWROLL_FIELD(LevelGenerator, width), SNOWROLL_FIELD(LevelGenerator, height),
                   SNOWROLL_FIELD(LevelGenerator, wall), SNOWROLL_FIELD(LevelGenerator, player),
                   SNOWROLL_FIELD(LevelGenerator, playerSpawned)},
                  {})

}  // namespace snowroll
