#pragma once
// Builds a random grid before the first frame: on every second cell of
// width x height (both ends included) a wall under the generator three times
// in ten, else, on the first free cell, the player at the top of the scene.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class LevelGenerator : public Behaviour {
    SNOWROLL_BEHAVIOUR(LevelGenerator)
public:
    int width = 10;
    int height = 10;
    Ref<GameObject> wall;
    Ref<GameObject> player;
    bool playerSpawned = false;

    void Start() override;

private:
    void Generate();
};

}  // namespace snowroll
