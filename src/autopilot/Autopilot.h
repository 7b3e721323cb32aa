#pragma once
// Plays the player's racer the way a finger would: it presses the start
// button, then holds a synthetic drag on the pointer queue and turns it each
// frame towards the way its pilot chooses. It never moves the racer itself,
// so the racer goes only where the input controller takes it.
//
// On the main screen it waits `idleSeconds` untouched, then races a demo; the
// first real touch (or the end of the demo race) brings the main screen back.
// `Forced` (set by `snowroll sim --autoplay` and `snowroll check-levels`)
// makes every autopilot drive from its first frame to the end of the match.
#include "autopilot/Course.h"
#include "autopilot/Pilot.h"
#include "host/core/Behaviour.h"
#include "host/ui/Button.h"

namespace snowroll {

class Autopilot : public Behaviour {
    SNOWROLL_BEHAVIOUR(Autopilot)
public:
    static bool Forced;

    float idleSeconds = 12;

    bool driving() const { return driving_; }
    bool demo() const { return demo_; }

    void Update() override;
    void OnDisable() override;

private:
    bool OnMainScreen();
    Button* StartButton();
    bool FinishTaken() const;
    // A pointer event this frame that the autopilot did not queue.
    bool Touched() const;
    void Drive();
    void StopDemo();
    void Release();

    bool driving_ = false;
    bool demo_ = false;
    float idle_ = 0;
    float engagedFor_ = 0;
    bool startPressed_ = false;

    // The drag as queued: held, where, and whether it went down last frame.
    bool held_ = false;
    bool wentDown_ = false;
    Vector2 pointer_{0};
    // How long the racer has stood still while the drag asked it to walk.
    Vector2 lastAt_{0};
    float stuckFor_ = 0;
    // The same, across presses, for the pilot.
    float standingFor_ = 0;

    Ref<Button> start_;
    double nextSearch_ = 0, nextRead_ = 0;
    autopilot::Course course_;
    autopilot::Pilot pilot_;
};

}  // namespace snowroll
