#pragma once
// The match controller: chooses and loads the level, names the racers, starts
// the match and ends it as a completion or a failure. Holds the match-wide
// state that the racers and the stage objects read each tick.
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

enum class Mode { Play = 0, Pause = 1 };
enum class Position { OnStage = 0, OnConnector = 1 };

class PlayerController;
class AIController;

class GameController : public Behaviour {
    SNOWROLL_BEHAVIOUR(GameController)
public:
    static GameController* Instance;

    int AwardedCash = 0;
    Mode GameMode = Mode::Pause;
    Position playerPosition = Position::OnStage;
    float IncentiveMultiplier = 0;

    // Saved values, read from and written to the preference store at each access.
    int CurrentlySelectedLevel() const;
    void SetCurrentlySelectedLevel(int level);
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::Mode, Play, Pause)
SNOWROLL_ENUM(snowroll::Position, OnStage, OnConnector)
