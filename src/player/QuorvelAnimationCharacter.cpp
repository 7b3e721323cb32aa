/*
 * Chooses one clip per frame in a fixed order of priority: throw, fall, walk, rest. Nothing in the
 * class clears the throw request, so once made it outranks the other states.
 */
#include "player/QuorvelAnimationCharacter.h"

#include "match/GameController.h"
#include "player/InputController.h"
#include "player/PlayerController.h"

namespace snowroll {

QuorvelAnimationCharacter* QuorvelAnimationCharacter::Instance = nullptr;

void QuorvelAnimationCharacter::Start() { Instance = this; }

void QuorvelAnimationCharacter::OnDestroy() {
    // A later Start may have taken the slot over, so only its current holder empties it.
    if (Instance == this) Instance = nullptr;
}

void QuorvelAnimationCharacter::PlayUnlessPlaying(const char* clip, float speed) {
    // Update asks every frame; a running clip plays on, and one that has ended starts again.
    if (!anim->IsPlaying(clip)) anim->Play(clip, speed);
}

void QuorvelAnimationCharacter::Update() {
    if (!anim) return;
    // Without a game controller the fall check is skipped and the drag decides.
    const PlayerController* player =
        GameController::Instance ? GameController::Instance->playerController.Get() : nullptr;
    if (readyToThrowSnowBall) {
        PlayUnlessPlaying("O_animation_WIN", 1);
    } else if (player && player->isAlreadyFallen()) {
        PlayUnlessPlaying("O_animation_FALL", 1.5f);
    } else if (InputController::Instance && InputController::Instance->DragDistance != 0) {
        PlayUnlessPlaying("O_animation_WALK", 2);
    } else {
        PlayUnlessPlaying("O_animation_REST", 1);
    }
}

SNOWROLL_REGISTER(QuorvelAnimationCharacter, {SNOWROLL_FIELD(QuorvelAnimationCharacter, anim)},
                  {SNOWROLL_METHOD(QuorvelAnimationCharacter, MakeThrow)})

}  // namespace snowroll
