#pragma once
// A rival assembled in code the way the GamePlay scene holds it: the root
// tagged "AI" with the mover, the controller and the navigation, the ball
// holder with its meshes and trail, the snow burst, one character model and
// the name tag. Stage records for the navigation are built beside it.
#include <initializer_list>
#include <string>

#include "game/support/PlayerRig.h"
#include "host/core/GameObject.h"
#include "rivals/AIController.h"
#include "rivals/AIEnvironmentData.h"
#include "rivals/AIInputController.h"

namespace snowroll::test {

// Standing on the floor at (x, z), facing +z, with a ball of the given size.
inline AIController& BuildRivalRig(AI_Type colour = AI_Type::Blue, float ballSize = 1, float x = 0, float z = 0) {
    GameObject& root = GameObject::Create("Rival");
    // Wakes once every field is set, as a scene object would.
    root.SetActive(false);
    root.SetTag("AI");
    root.transform().SetPosition({x, 1.1f, z});
    auto& mover = root.AddComponent<CharacterController>();

    GameObject& holder = GameObject::Create("SnowBall", &root);
    holder.SetTag("SnowBall");
    holder.transform().SetLocalPosition({0, 0, 1.2f});
    holder.transform().SetLocalScale(Vector3(ballSize));
    auto& trail = holder.AddComponent<TrailRenderer>();
    // The ball's sphere, which walls on kWallLayer stop as the scene's rivals have it.
    auto& sphere = holder.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.center = {0, 0.5f, 0.5f};
    sphere.radius = 0.5f;
    mover.companion = &sphere;
    mover.companionLayers = 1 << kWallLayer;
    auto& ballMesh = GameObject::Create("SnowBallMesh", &holder).AddComponent<MeshRenderer>();
    auto& reference = GameObject::Create("SnowBallReference", &holder).AddComponent<MeshRenderer>();
    auto& burst = GameObject::Create("SnowBallParticle", &root).AddComponent<ParticleSystem>();

    GameObject& characters = GameObject::Create("AllCharacters", &root);
    auto& animator = GameObject::Create("Character", &characters).AddComponent<Animator>();
    auto& label = GameObject::Create("Name", &root).AddComponent<TextMesh>();
    label.text = "Rival";

    auto& rival = root.AddComponent<AIController>();
    auto& navigation = root.AddComponent<AIInputController>();
    rival.AI_Color = colour;
    rival.inputController = &navigation;
    rival.Speed = 5;
    rival.Name = &label;
    rival.AllCharacters = &characters;
    rival._charController = &mover;
    rival._animator = &animator;
    rival.trailRenderer = &trail;
    rival.SnowBall = &holder;
    rival.SnowBallRenderer = &ballMesh;
    rival.SnowBallReference = &reference;
    rival.SnowBallParticle = &burst;
    navigation.AI = &rival;
    root.SetActive(true);
    return rival;
}

struct StagePlan {
    std::initializer_list<Vector3> points;
    Vector3 blue{10, 0, 40}, green{-10, 0, 40}, yellow{-5, 0, 40};
};

// A stage record: its wander points (children of one parent, in order) and an
// entry point per colour.
inline Data BuildStageRig(const StagePlan& plan) {
    GameObject& stage = GameObject::Create("Stage");
    GameObject& points = GameObject::Create("Points", &stage);
    int index = 0;
    for (const Vector3& p : plan.points)
        GameObject::Create("Point" + std::to_string(index++), &points).transform().SetPosition(p);
    auto entry = [&](const char* name, const Vector3& p) {
        GameObject& e = GameObject::Create(name, &stage);
        e.transform().SetPosition(p);
        return &e;
    };
    Data record;
    record.Points = &points;
    record.BlueEntryPoint = entry("BlueEntry", plan.blue);
    record.GreenEntryPoint = entry("GreenEntry", plan.green);
    record.YellowEntryPoint = entry("YellowEntry", plan.yellow);
    return record;
}

}  // namespace snowroll::test
