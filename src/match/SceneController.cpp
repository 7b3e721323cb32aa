/*
 * Opens scenes behind a loading cover from one object that survives scene changes. Each
 * scene-loaded notification looks up the cover and bar again by tag, and Load passes a request to
 * the running instance, whose routine shows the cover, waits and then switches scene.
 */
#include "match/SceneController.h"

#include "host/analytics/Analytics.h"
#include "host/core/Log.h"
#include "host/scene/SceneManager.h"
#include "match/SavedKeys.h"

namespace snowroll {

SceneController* SceneController::Instance = nullptr;

std::string SceneController::PlayerName() { return saved::PlayerName.Get(); }

void SceneController::SetPlayerName(std::string_view name) { saved::PlayerName.Set(name); }

void SceneController::Awake() {
    // A later copy removes itself and returns before Analytics is initialised a second time.
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    Analytics::Initialize();
    GameObject::DontDestroyOnLoad(gameObject());
}

// The scene-loaded notification also comes for the scene this loader wakes in.
void SceneController::OnEnable() {
    sceneLoaded_ = SceneManager::AddSceneLoaded([this](Scene&, LoadSceneMode) { BindLoadingCover(); });
}

void SceneController::OnDisable() {
    SceneManager::RemoveSceneLoaded(sceneLoaded_);
    sceneLoaded_ = 0;
}

// A duplicate being destroyed must leave the surviving loader registered.
void SceneController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// A scene without a cover or a bar keeps what an earlier scene gave.
void SceneController::BindLoadingCover() {
    // A duplicate may have subscribed as well; only the registered loader binds.
    if (Instance != this) return;
    if (GameObject* cover = GameObject::FindWithTag("LoadingScreen"))
        if (Image* image = cover->GetComponent<Image>()) LoadingScreen_ = image;
    if (GameObject* bar = GameObject::FindWithTag("LoadingBar"))
        if (Image* image = bar->GetComponent<Image>()) LoadingBar_ = image;
    // The cover's first child is taken as the loading items, so the order of its children matters.
    if (Image* cover = LoadingScreen_.Get(); cover && cover->gameObject().childCount() > 0)
        LoadingItems_ = cover->gameObject().GetChild(0);
}

void SceneController::LoadScene(std::string SceneName) { StartRoutine(Loading(std::move(SceneName))); }

// Callers need no loader of their own: without a running instance the scene still opens, at once
// and uncovered.
void SceneController::Load(std::string_view SceneName) {
    if (Instance) {
        Instance->LoadScene(std::string(SceneName));
        return;
    }
    Log::Error("SceneController: none is running; {} opens without the loading cover", SceneName);
    SceneManager::LoadScene(SceneName);
}

// The name is taken by value because the routine resumes after its caller has returned, when a
// reference could dangle.
Routine SceneController::Loading(std::string SceneName) {
    if (Image* cover = LoadingScreen_.Get()) cover->SetEnabled(true);
    if (GameObject* items = LoadingItems_.Get()) items->SetActive(true);
    co_await wait::Seconds(kCoverSeconds);
    Log::Info("Loading Scene2");
    SceneManager::LoadScene(SceneName, LoadSceneMode::Single);
}

SNOWROLL_REGISTER(SceneController, {SNOWROLL_FIELD(SceneController, ShouldShowName)},
                  {SNOWROLL_METHOD(SceneController, LoadScene)})

}  // namespace snowroll
