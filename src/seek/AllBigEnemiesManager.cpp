/*
 * Chooses one or two enemies in Awake and lists them in AllEnemies, which EnableAllBigEnemies and
 * MakeAllBigEnemiesStuck later walk, passing the call on to each enemy's BigEnemyController. The
 * saved index sets how far into BigEnemies the first choice may reach. MainEnemy is that first
 * choice's controller.
 */
#include "seek/AllBigEnemiesManager.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Random.h"
#include "match/SavedKeys.h"

namespace snowroll {
namespace {

BigEnemyController* ControllerOf(const Ref<GameObject>& enemy) {
    return enemy ? enemy->GetComponent<BigEnemyController>() : nullptr;
}

}  // namespace

AllBigEnemiesManager* AllBigEnemiesManager::Instance = nullptr;

void AllBigEnemiesManager::Awake() {
    const int saved = saved::CurrentBigEnemyIndex.Get();
    if (saved == -1) return;
    Instance = this;
    const int count = static_cast<int>(BigEnemies.size());
    if (count == 0) {
        Log::Error("AllBigEnemiesManager on {}: no big enemies to choose from", name());
        return;
    }
    const int last = std::clamp(saved, 0, count - 1);
    // The upper bound is exclusive, so last itself can be drawn: saved 3 with six enemies picks
    // from 0 to 3, and saved 9 from 0 to 5.
    const int chosen = Random::Range(0, last + 1);
    MainEnemy = ControllerOf(BigEnemies[static_cast<size_t>(chosen)]);
    AllEnemies.push_back(BigEnemies[static_cast<size_t>(chosen)]);
    // With one enemy wanted, or a saved index under 2, the choice is only listed: its position and
    // active state are left alone.
    if (currentNumberOfEnemies < 2 || saved < 2) return;
    // A neighbour of the first choice, so the two always differ: 0 is paired with 1, and 3 with 2.
    // Only the pairing of 0 with 1 can run past the end, when the list holds a single enemy.
    const int second = chosen == 0 ? 1 : chosen - 1;
    if (second >= count) {
        Log::Error("AllBigEnemiesManager on {}: only one big enemy for two", name());
    } else {
        AllEnemies.push_back(BigEnemies[static_cast<size_t>(second)]);
    }
    for (size_t i = 0; i < AllEnemies.size(); ++i)
        if (GameObject* enemy = AllEnemies[i].Get()) Place(*enemy, static_cast<int>(i));
}

void AllBigEnemiesManager::Place(GameObject& enemy, int placement) {
    GameObject* point = PlacementsObject ? PlacementsObject->GetChild(placement) : nullptr;
    if (!point) {
        Log::Error("AllBigEnemiesManager on {}: no placement point {} for {}", name(), placement, enemy.name());
        return;
    }
    enemy.transform().SetPosition(point->transform().position());
    enemy.transform().SetLocalEulerAngles(point->transform().localEulerAngles());
    // Switched on after the move, so the enemy does not become active at its old position.
    enemy.SetActive(true);
}

void AllBigEnemiesManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AllBigEnemiesManager::EnableAllBigEnemies() {
    for (const Ref<GameObject>& enemy : AllEnemies)
        if (BigEnemyController* controller = ControllerOf(enemy)) controller->EnableBigEnemy();
}

void AllBigEnemiesManager::MakeAllBigEnemiesStuck() {
    for (const Ref<GameObject>& enemy : AllEnemies)
        if (BigEnemyController* controller = ControllerOf(enemy)) controller->MakeStuck();
}

SNOWROLL_REGISTER(AllBigEnemiesManager,
                  {SNOWROLL_FIELD(AllBigEnemiesManager, currentNumberOfEnemies),
                   SNOWROLL_FIELD(AllBigEnemiesManager, BigEnemies),
                   SNOWROLL_FIELD(AllBigEnemiesManager, PlacementsObject),
                   SNOWROLL_FIELD(AllBigEnemiesManager, AllEnemies), SNOWROLL_FIELD(AllBigEnemiesManager, MainEnemy)},
                  {SNOWROLL_METHOD(AllBigEnemiesManager, EnableAllBigEnemies),
                   SNOWROLL_METHOD(AllBigEnemiesManager, MakeAllBigEnemiesStuck)})

}  // namespace snowroll
