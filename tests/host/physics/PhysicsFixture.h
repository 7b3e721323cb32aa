#pragma once
// A world with the physics system, advanced one physics step per frame, and a
// behaviour that writes every trigger report it hears to a shared log.
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"
#include "support/WorldFixture.h"

namespace snowroll::test {

// Lines read "<listener object> <enter|stay|exit> <other collider's object>".
class ReportLog : public Behaviour {
    SNOWROLL_BEHAVIOUR(ReportLog)
public:
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        if (lines) lines->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

// Moves its mover by a fixed displacement every physics step.
class Walker : public Behaviour {
    SNOWROLL_BEHAVIOUR(Walker)
public:
    Vector3 step{0};
    void FixedUpdate() override {
        if (auto* mover = GetComponent<CharacterController>()) mover->Move(step);
    }
};

class PhysicsFixture : public WorldFixture {
public:
    static constexpr float kStep = 0.02f;
    using WorldFixture::Make;

    void SetUp() override {
        WorldFixture::SetUp();
        physics = &world->GetSystem<PhysicsWorld>();
    }
    // Drops the world and starts an empty one (for table cases).
    void FreshWorld() {
        world.reset();
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        physics = &world->GetSystem<PhysicsWorld>();
        lines.clear();
    }
    // One frame holding exactly one physics step.
    void Steps(int count = 1) { Frames(count, kStep); }

    ReportLog& Listen(GameObject& object) {
        auto& log = object.AddComponent<ReportLog>();
        log.lines = &lines;
        return log;
    }
    BoxCollider& Box(const char* name, Vector3 position, Vector3 size, bool trigger, GameObject* parent = nullptr) {
        GameObject& o = Make(name, parent);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    // A racer root standing with its feet at `feet`: a mover capsule 2 high, radius 0.5.
    CharacterController& Racer(const char* name, Vector3 feet) {
        GameObject& root = Make(name);
        root.SetTag("Player");
        root.transform().SetPosition(feet + Vector3(0, 1, 0));
        return root.AddComponent<CharacterController>();
    }
    Walker& Walk(CharacterController& mover, Vector3 stepDisplacement) {
        auto& walker = mover.gameObject().AddComponent<Walker>();
        walker.step = stepDisplacement;
        return walker;
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    PhysicsWorld* physics = nullptr;
    std::vector<std::string> lines;
};

}  // namespace snowroll::test
