// Stand-ins for the match controller's and the interface selection's
// out-of-line members, until the match branch provides them. The level number
// is kept here instead of the preference store.
#include "host/ui/EventSystem.h"
#include "match/GameController.h"

namespace snowroll {

namespace {
int g_level = 1;
Ref<GameObject> g_selected;
}  // namespace

GameController* GameController::Instance = nullptr;

int GameController::CurrentlySelectedLevel() const { return g_level; }
void GameController::SetCurrentlySelectedLevel(int level) { g_level = level; }

GameObject* EventSystem::currentSelectedGameObject() { return g_selected.Get(); }
void EventSystem::SetSelectedGameObject(GameObject* selected) { g_selected = selected; }

}  // namespace snowroll
