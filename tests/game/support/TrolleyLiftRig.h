#pragma once
// A trolley lift assembled in code on the flat floor of the racer rigs: the
// lift's object with its trigger volume around the trolley's rest spot, the
// trolley and its end position as children of it, the step-off spot, and the
// gate, switched off. Every height is the racers' standing height, so riding,
// stepping off and landing stay on the floor.
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"

namespace snowroll::test {

struct LiftPlan {
    // The trolley's rest spot in the world; the lift's object stands there.
    Vector3 rest{0, 1.1f, 4};
    // The trigger volume's size and its centre, local to the lift's object.
    Vector3 volume{3, 2, 2};
    Vector3 volumeCenter{0, 0, 0};
    // The trolley's end position, local to the lift's object.
    Vector3 trolleyTarget{0, 0, 10};
    // Where the racer steps off, in the world.
    Vector3 playerTarget{0, 1.1f, 17};
};

template <typename Lift>
Lift& BuildLiftRig(const LiftPlan& plan = {}) {
    GameObject& root = GameObject::Create("Lift");
    root.SetActive(false);
    root.transform().SetPosition(plan.rest);
    auto& volume = root.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = plan.volume;
    volume.center = plan.volumeCenter;
    GameObject& trolley = GameObject::Create("Trolley", &root);
    GameObject& end = GameObject::Create("TrolleyTarget", &root);
    end.transform().SetLocalPosition(plan.trolleyTarget);
    GameObject& spot = GameObject::Create("PlayerTarget");
    spot.transform().SetPosition(plan.playerTarget);
    GameObject& gate = GameObject::Create("Gate", &root);
    gate.SetActive(false);

    auto& lift = root.AddComponent<Lift>();
    lift.Trolley = &trolley;
    lift.TrolleyTarget = &end;
    lift.PlayerTarget = &spot;
    lift.Gate = &gate;
    root.SetActive(true);
    return lift;
}

}  // namespace snowroll::test
