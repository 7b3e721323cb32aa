#include "player/QuorvelAnimationCharacter.h"

namespace snowroll {

QuorvelAnimationCharacter* QuorvelAnimationCharacter::Instance = nullptr;

void QuorvelAnimationCharacter::Start() { Instance = this; }

void QuorvelAnimationCharacter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(QuorvelAnimationCharacter, {}, {SNOWROLL_METHOD(QuorvelAnimationCharacter, MakeThrow)})

}  // namespace snowroll
