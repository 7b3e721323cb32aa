#pragma once
// A hand-ticked world with the match state the player runner reads: a match
// controller in play, a floor to walk on, the steering input and the sound
// manager. BuildPlayer() assembles the racer the way the GamePlay scene does.
#include "audio/Sounds.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/ui/EventSystem.h"
#include "match/GameController.h"
#include "player/InputController.h"
#include "player/PlayerController.h"
#include "support/WorldFixture.h"

namespace snowroll::test {

class MatchFixture : public WorldFixture {
protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    void SetUp() override {
        WorldFixture::SetUp();
        match = std::make_unique<GameController>();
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

    void BuildFloor() {
        GameObject& floor = Make("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {400, 1, 400};
    }

    InputController& BuildInput() { return Make("Input").AddComponent<InputController>(); }
    Sounds& BuildSounds() { return Make("Sounds").AddComponent<Sounds>(); }

    // The player's racer standing on the floor at x, facing +z, with a ball of the given size.
    PlayerController& BuildPlayer(float ballSize = 1, float x = 0) {
        GameObject& root = Make("Player");
        root.SetTag("Player");
        root.transform().SetPosition({x, 1.1f, 0});
        auto& mover = root.AddComponent<CharacterController>();

        GameObject& holder = Make("SnowBall", &root);
        holder.transform().SetLocalPosition({0, 0, 1.2f});
        holder.transform().SetLocalScale(Vector3(ballSize));
        auto& trail = holder.AddComponent<TrailRenderer>();
        auto& ballMesh = Make("SnowBallMesh", &holder).AddComponent<MeshRenderer>();
        auto& reference = Make("SnowBallReference", &holder).AddComponent<MeshRenderer>();
        auto& burst = Make("SnowBallParticle", &root).AddComponent<ParticleSystem>();

        GameObject& characters = Make("AllCharacters", &root);
        auto& animator = Make("Character", &characters).AddComponent<Animator>();
        auto& label = Make("Name", &root).AddComponent<TextMesh>();
        label.text = "Player";

        auto& player = root.AddComponent<PlayerController>();
        player.Speed = 5;
        player.Name = &label;
        player.AllCharacters = &characters;
        player._charController = &mover;
        player._animator = &animator;
        player.trailRenderer = &trail;
        player.SnowBall = &holder;
        player.SnowBallRenderer = &ballMesh;
        player.SnowBallReference = &reference;
        player.SnowBallParticle = &burst;
        player.ColorfulMat.name = "Colorful";
        player.ColorfulMat.color = {1, 0, 1, 1};
        return player;
    }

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
