#pragma once
// The match controller: chooses and loads the level, names the racers, starts
// the match and ends it as a completion or a failure. Holds the match-wide
// state that the racers and the stage objects read each tick.
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/TypeInfo.h"
#include "match/LevelProperties.h"

namespace snowroll {

enum class Mode { Play = 0, Pause = 1 };
enum class Position { OnStage = 0, OnConnector = 1 };

class PlayerController;
class AIController;
class InputField;

class GameController : public Behaviour {
    SNOWROLL_BEHAVIOUR(GameController)
public:
    static GameController* Instance;

    int AwardedCash = 0;
    Mode GameMode = Mode::Pause;
    Ref<PlayerController> playerController;
    Ref<AIController> greenAI;
    Ref<AIController> blueAI;
    Ref<AIController> YellowAI;
    float IncentiveMultiplier = 0;
    std::vector<std::string> names;
    Ref<InputField> inputText;
    std::string playerDefaultName;
    // Element 0 is a placeholder: levels are numbered 1 to Levels.size() - 1.
    std::vector<LevelProperties> Levels;
    Position playerPosition = Position::OnStage;

    // Saved values, read from and written to the preference store at each access.
    int CurrentlySelectedLevel() const;
    // Past the last level, a random earlier level (never the last) is stored instead.
    void SetCurrentlySelectedLevel(int level);
    int CurrentlySelectedPlayer() const;
    void SetCurrentlySelectedPlayer(int player);
    float OppoFillAmount() const;
    // Clamped to [0, 1], stored, and shown on the rival-unlock meter at once.
    void SetOppoFillAmount(float amount);
    int CurrentBigEnemyIndex() const;
    void SetCurrentBigEnemyIndex(int index);
    // The first still-hidden rival skin, 1 to thumbnails - 1; the number of
    // thumbnails when every one is revealed.
    int CurrentHiddenSkinIndex() const;
    void SetCurrentHiddenSkinIndex(int index);

    void OnGameStart();
    void SetLevel(int index);
    void LoadLevel();
    void SettingEnemiesAccordingly();
    void OnEnterNewName(std::string newName);
    void GameCompleted();
    // A timed routine: start it on the controller so it outlives its caller.
    Routine GameFailed(int time);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void NameTheRacers();
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::Mode, Play, Pause)
SNOWROLL_ENUM(snowroll::Position, OnStage, OnConnector)
