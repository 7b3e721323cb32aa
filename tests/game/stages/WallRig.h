#pragma once
// An arithmetic wall built in code the way a level holds one: the pane's
// object with its trigger box, the solid pane, the broken pane (switched off)
// with three shards, and the sign label. The red and blue looks differ in
// name, colour and glow so a test can tell which one a part wears.
#include <string>

#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "host/ui/TextMesh.h"
#include "stages/walls/WallsController.h"

namespace snowroll::test {

inline Material RedGlass() { return {"RedGlass", {1, 0.2f, 0.2f, 0.5f}, {0.6f, 0, 0, 1}, {0, 0}}; }
inline Material BlueGlass() { return {"BlueGlass", {0.2f, 0.4f, 1, 0.5f}, {0, 0.1f, 0.7f, 1}, {0, 0}}; }

struct WallPlan {
    CalculationMode mode = CalculationMode::Addition;
    float factor = 10;
    float x = 0, z = 5;
    float width = 5;
};

inline WallsController& BuildWallRig(const std::string& name, const WallPlan& plan) {
    GameObject& root = GameObject::Create(name);
    root.SetActive(false);
    root.transform().SetPosition({plan.x, 1.5f, plan.z});
    auto& volume = root.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {plan.width, 3, 0.4f};
    GameObject& solid = GameObject::Create("SolidGlass", &root);
    solid.AddComponent<MeshRenderer>().size = {plan.width, 3, 0.1f};
    GameObject& broken = GameObject::Create("BrokenGlass", &root);
    broken.SetActive(false);
    for (int i = 0; i < 3; ++i) GameObject::Create("Shard" + std::to_string(i), &broken).AddComponent<MeshRenderer>();
    auto& label = GameObject::Create("Sign", &root).AddComponent<TextMesh>();
    label.text = "x2";

    auto& wall = root.AddComponent<WallsController>();
    static_cast<ArithmeticWall&>(wall).Type = plan.mode;
    wall.Factor = plan.factor;
    wall.RedMat = RedGlass();
    wall.BlueMat = BlueGlass();
    wall.Text = &label;
    wall.BrokenGlass = &broken;
    wall.SolidGlass = &solid;
    root.SetActive(true);
    return wall;
}

inline bool IsIntact(const WallsController& wall) {
    return wall.SolidGlass->activeSelf() && !wall.BrokenGlass->activeSelf() && wall.Text->gameObject().activeSelf() &&
           wall.GetComponent<BoxCollider>()->enabled();
}
inline bool IsBroken(const WallsController& wall) {
    return !wall.SolidGlass->activeSelf() && wall.BrokenGlass->activeSelf() && !wall.Text->gameObject().activeSelf() &&
           !wall.GetComponent<BoxCollider>()->enabled();
}

}  // namespace snowroll::test
