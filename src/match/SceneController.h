#pragma once
// The scene loader that outlives scene changes. So far it only keeps the
// player's saved name; the loading cover and scene switching come with boot.
#include <string>
#include <string_view>

#include "host/core/Behaviour.h"

namespace snowroll {

class SceneController : public Behaviour {
    SNOWROLL_BEHAVIOUR(SceneController)
public:
    static SceneController* Instance;

    bool ShouldShowName = true;

    // The saved player name; empty until one is entered.
    static std::string PlayerName();
    static void SetPlayerName(std::string_view name);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace snowroll
