#pragma once
// Picks the big enemies of a seek match from the saved big-enemy index and
// puts them on their placement points. With the index at -1 (nothing in the
// race writes it) it does nothing and sets no Instance.
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "seek/BigEnemyController.h"

namespace snowroll {

class AllBigEnemiesManager : public Behaviour {
    SNOWROLL_BEHAVIOUR(AllBigEnemiesManager)
public:
    static AllBigEnemiesManager* Instance;

    int currentNumberOfEnemies = 1;
    std::vector<Ref<GameObject>> BigEnemies;
    // Its children are the placement points, one per chosen enemy.
    Ref<GameObject> PlacementsObject;
    std::vector<Ref<GameObject>> AllEnemies;
    Ref<BigEnemyController> MainEnemy;

    void EnableAllBigEnemies();
    void MakeAllBigEnemiesStuck();

    void Awake() override;
    void OnDestroy() override;

private:
    void Place(GameObject& enemy, int placement);
};

}  // namespace snowroll
