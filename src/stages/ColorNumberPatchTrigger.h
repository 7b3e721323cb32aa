#pragma once
// One of a row of numbered floor patches that the thrown ball rolls over at
// the end of the track. Each patch eats 0.8 of the ball's scale and adds 0.1
// to the match's reward multiplier; the patch where the ball runs out, or the
// last of the row, pops its confetti and blinks its number. The patches of a
// row are the children of one parent, in row order.
#include <vector>

#include "host/core/Behaviour.h"
#include "host/render/ParticleSystem.h"
#include "host/ui/TextMesh.h"

namespace snowroll {

class PlayerController;

class ColorNumberPatchTrigger : public Behaviour {
    SNOWROLL_BEHAVIOUR(ColorNumberPatchTrigger)
public:
    Ref<PlayerController> playerController;
    Ref<TextMesh> text;
    std::vector<Ref<ParticleSystem>> Poppers;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    bool isBlinking() const { return IsRunning(blink_); }

private:
    Routine ChangeColor();
    bool IsLastOfRow() const;

    RoutineHandle blink_;
};

}  // namespace snowroll
