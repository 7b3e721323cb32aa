/*
 * Lends out and takes back marks by moving them in and out of a pool object's children, so the
 * child list itself is the record of what is idle.
 */
#include "player/FootPrintPoolManager.h"

#include "host/core/Log.h"
#include "player/FootPrintHandler.h"

namespace snowroll {

FootPrintPoolManager* FootPrintPoolManager::Instance = nullptr;

void FootPrintPoolManager::Awake() { Instance = this; }

void FootPrintPoolManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

FootPrintHandler* FootPrintPoolManager::Take(GameObject* pool, float a, const Color& c) {
    if (!pool || pool->childCount() == 0) return nullptr;
    GameObject* first = pool->GetChild(0);
    FootPrintHandler* mark = first->GetComponent<FootPrintHandler>();
    // Such a child stays first in the pool, so later takes stop at it too.
    if (!mark) {
        Log::Error("footprint pool {}: {} is no footprint", pool->name(), first->name());
        return nullptr;
    }
    // Colour before opacity: Reset replaces only the alpha, while SetColor afterwards would
    // overwrite the faded value.
    mark->SetColor(c);
    mark->Reset(a);
    // Once detached, the mark no longer shares the pool's switched-off state, and the next take
    // finds another child.
    first->transform().SetParent(nullptr);
    return mark;
}

void FootPrintPoolManager::Give(GameObject* pool, FootPrintHandler& mark) {
    if (!pool) {
        Log::Error("footprint pools on {}: no pool for {}", gameObject().name(), mark.gameObject().name());
        return;
    }
    pool->SetActive(false);
    mark.transform().SetParent(&pool->transform());
}

SNOWROLL_REGISTER(FootPrintPoolManager,
                  {SNOWROLL_FIELD(FootPrintPoolManager, LeftFootPool),
                   SNOWROLL_FIELD(FootPrintPoolManager, RightFootPool)},
                  {})

}  // namespace snowroll
