#pragma once
// The throwing character that mirrors the player at the finish. Only the part
// the player's throw needs lives here for now: the throw request. Its clips
// come with the character presentation.
#include "host/core/Behaviour.h"

namespace snowroll {

class QuorvelAnimationCharacter : public Behaviour {
    SNOWROLL_BEHAVIOUR(QuorvelAnimationCharacter)
public:
    static QuorvelAnimationCharacter* Instance;

    void Start() override;
    void OnDestroy() override;

    void MakeThrow() { readyToThrowSnowBall = true; }
    bool isReadyToThrow() const { return readyToThrowSnowBall; }

private:
    bool readyToThrowSnowBall = false;
};

}  // namespace snowroll
