#pragma once
// The gameplay interface controller. So far only what the match controller
// calls: the level label, and the completion and failure panels at a level's
// end (shown as they are; their sequences come with the screens).
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace snowroll {

class GamePlayUIController : public Behaviour {
    SNOWROLL_BEHAVIOUR(GamePlayUIController)
public:
    static GamePlayUIController* Instance;

    Ref<GameObject> GameCompletionPanel;
    Ref<GameObject> GameFailurePanel;
    Ref<Text> gameFailedText;
    Ref<Text> LevelNumberText;
    // Element n is the picture of rival skin n.
    std::vector<std::string> OppoThumbnails;
    Ref<Image> OppoFiller;

    int earnedCash = 0;

    void UpdateMainValues();
    void OnGameCompletion(int Cash);
    void OnGameFailure();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace snowroll
