#pragma once
// The scene loader that outlives scene changes. The first one stays for the
// whole run and starts the analytics service; one in a later scene removes
// itself. After each scene load it finds that scene's loading cover (tagged
// "LoadingScreen", its bar tagged "LoadingBar"); every switch it makes shows
// the cover, waits 0.3 s and then opens the scene as the only one. It also
// keeps the player's saved name.
#include <string>
#include <string_view>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/ui/Image.h"

namespace snowroll {

class SceneController : public Behaviour {
    SNOWROLL_BEHAVIOUR(SceneController)
public:
    static constexpr float kCoverSeconds = 0.3f;

    static SceneController* Instance;

    bool ShouldShowName = true;

    // The saved player name; empty until one is entered.
    static std::string PlayerName();
    static void SetPlayerName(std::string_view name);

    // Cover on, 0.3 s, then `SceneName` alone (level scenes included, every
    // other scene closes; the lasting objects stay).
    void LoadScene(std::string SceneName);
    // Through the live loader; without one (a scene opened on its own) an
    // error in the log and a plain switch, so the game goes on.
    static void Load(std::string_view SceneName);

    Image* LoadingScreen() const { return LoadingScreen_.Get(); }
    Image* LoadingBar() const { return LoadingBar_.Get(); }
    GameObject* LoadingItems() const { return LoadingItems_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BindLoadingCover();
    Routine Loading(std::string SceneName);

    Ref<Image> LoadingScreen_;
    Ref<Image> LoadingBar_;
    Ref<GameObject> LoadingItems_;
    int sceneLoaded_ = 0;
};

}  // namespace snowroll
