#pragma once
// The player's racer assembled in code the way the GamePlay scene holds it:
// the root "Player" with the mover and the controller, the ball holder with
// its meshes, trail and sphere, the snow burst, one character model and the
// name tag. Walls on kWallLayer stop the ball's sphere.
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "player/PlayerController.h"

namespace snowroll::test {

constexpr int kWallLayer = 8;

// A wall on the walls' layer whose face is at x = 5.5.
inline void BuildRightWall() {
    GameObject& wall = GameObject::Create("RightWall");
    wall.transform().SetPosition({6, 2, 0});
    auto& box = wall.AddComponent<BoxCollider>();
    box.size = {1, 6, 400};
    box.layer = kWallLayer;
}

inline void BuildFloorRig() {
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {400, 1, 400};
}

// Standing on the floor at x, facing +z, with a ball of the given size.
inline PlayerController& BuildPlayerRig(float ballSize = 1, float x = 0) {
    GameObject& root = GameObject::Create("Player");
    root.SetTag("Player");
    root.transform().SetPosition({x, 1.1f, 0});
    auto& mover = root.AddComponent<CharacterController>();

    GameObject& holder = GameObject::Create("SnowBall", &root);
    holder.transform().SetLocalPosition({0, 0, 1.2f});
    holder.transform().SetLocalScale(Vector3(ballSize));
    auto& trail = holder.AddComponent<TrailRenderer>();
    auto& sphere = holder.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.center = {0, 0.5f, 0.5f};
    mover.companion = &sphere;
    mover.companionLayers = 1 << kWallLayer;
    auto& ballMesh = GameObject::Create("SnowBallMesh", &holder).AddComponent<MeshRenderer>();
    auto& reference = GameObject::Create("SnowBallReference", &holder).AddComponent<MeshRenderer>();
    auto& burst = GameObject::Create("SnowBallParticle", &root).AddComponent<ParticleSystem>();

    GameObject& characters = GameObject::Create("AllCharacters", &root);
    auto& animator = GameObject::Create("Character", &characters).AddComponent<Animator>();
    auto& label = GameObject::Create("Name", &root).AddComponent<TextMesh>();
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

}  // namespace snowroll::test
