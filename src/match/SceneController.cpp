#include "match/SceneController.h"

#include "host/core/GameObject.h"
#include "match/SavedKeys.h"

namespace snowroll {

SceneController* SceneController::Instance = nullptr;

std::string SceneController::PlayerName() { return saved::PlayerName.Get(); }

void SceneController::SetPlayerName(std::string_view name) { saved::PlayerName.Set(name); }

// The first loader stays for the whole run; a later one removes itself.
void SceneController::Awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
}

void SceneController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(SceneController, {SNOWROLL_FIELD(SceneController, ShouldShowName)}, {})

}  // namespace snowroll
