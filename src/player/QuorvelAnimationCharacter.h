#pragma once
// The throwing character that mirrors the player with its own clips: the
// win clip once asked to throw, the fall clip while the player is down, and
// otherwise walking while a finger drags or resting.
#include "host/anim/Animation.h"
#include "host/core/Behaviour.h"

namespace snowroll {

class QuorvelAnimationCharacter : public Behaviour {
    SNOWROLL_BEHAVIOUR(QuorvelAnimationCharacter)
public:
    static QuorvelAnimationCharacter* Instance;

    Ref<Animation> anim;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void MakeThrow() { readyToThrowSnowBall = true; }
    bool isReadyToThrow() const { return readyToThrowSnowBall; }

private:
    void PlayUnlessPlaying(const char* clip, float speed);

    bool readyToThrowSnowBall = false;
};

}  // namespace snowroll
