#pragma once
// The automatic player of the seek mode: a character that wanders the
// targets on its own once enabled. When created it shows the character model
// chosen by the saved big-enemy index (one past it, so the default -1 shows
// the first) and takes that model's animator.
#include <vector>

#include "seek/SeekCharacter.h"

namespace snowroll {

class AutoPlayerController : public SeekCharacter {
    SNOWROLL_BEHAVIOUR(AutoPlayerController)
public:
    // Set while it is enabled.
    static AutoPlayerController* Instance;

    std::vector<Ref<GameObject>> charactersList;

    void EnableAutoPlayer();
    void MakeFinished();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace snowroll
