#pragma once
// A hand-ticked world with the match state the player runner reads: a match
// controller in play, a floor to walk on, the steering input and the sound
// manager, and the player's racer as the GamePlay scene holds it.
#include "audio/Sounds.h"
#include "game/support/PlayerRig.h"
#include "host/input/Input.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/ui/EventSystem.h"
#include "match/GameController.h"
#include "player/InputController.h"
#include "support/WorldFixture.h"

namespace snowroll::test {

class PlayerRunnerFixture : public WorldFixture {
protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
        match = std::make_unique<GameController>();
        match->Levels.resize(11);
        match->GameMode = Mode::Play;
        GameController::Instance = match.get();
        match->SetCurrentlySelectedLevel(1);
        Input::SetScreenSize({1080, 1920});
        EventSystem::SetSelectedGameObject(nullptr);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        GameController::Instance = nullptr;
        match.reset();
    }

    void Steps(int count) { Frames(count, kStep); }
    // Whole steps until the clock is within half a step of `time`, so a check
    // made one step before or after a routine's end lands on that very frame.
    void StepUntil(double time) {
        while (world->clock().time < time - kStep / 2) Steps(1);
    }

    void BuildFloor() { BuildFloorRig(); }

    InputController& BuildInput() { return Make("Input").AddComponent<InputController>(); }
    Sounds& BuildSounds() { return Make("Sounds").AddComponent<Sounds>(); }

    PlayerController& BuildPlayer(float ballSize = 1, float x = 0) { return BuildPlayerRig(ballSize, x); }

    // Presses the pointer at `from` and, on the next frame, moves it to `to` (still held).
    void Drag(Vector2 from, Vector2 to) {
        Input::QueueDown(from);
        Steps(1);
        Input::QueueMove(to);
        Steps(1);
    }
    void Release() {
        Input::QueueUp();
        Steps(1);
    }

    std::unique_ptr<GameController> match;
};

}  // namespace snowroll::test
