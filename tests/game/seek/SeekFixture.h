#pragma once
// A seek-mode ground: a 24 m square floor, a match in play (its controller
// never starts, so no level loads), target points, an agent container and a
// fresh store in memory.
#include <string>
#include <vector>

#include "host/anim/Animator.h"
#include "host/nav/NavMeshAgent.h"
#include "host/physics/Collider.h"
#include "host/prefs/PlayerPrefs.h"
#include "match/GameController.h"
#include "seek/AgentContainerController.h"
#include "support/WorldFixture.h"

namespace snowroll::test {

class SeekFixture : public WorldFixture {
protected:
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
        GameObject& floor = Make("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {24, 1, 24};

        GameObject& match = Make("GameController");
        match.SetActive(false);
        game = &match.AddComponent<GameController>();
        game->SetEnabled(false);
        game->GameMode = Mode::Play;
        match.SetActive(true);

        targets = &Make("Targets");
        GameObject& container = Make("Agents");
        agents = &container.AddComponent<AgentContainerController>();
        agents->Targets = targets;
    }

    GameObject& Target(Vector3 at) {
        GameObject& t = Make(("Target" + std::to_string(targets->childCount())).c_str(), targets);
        t.transform().SetPosition(at);
        return t;
    }

    // A character walking on its own agent: child 0 a marker, child 1 the
    // body with the animator, child 2 the caught marker (inactive).
    GameObject& Character(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        GameObject& c = Make(name.c_str(), parent);
        c.transform().SetPosition(at);
        c.AddComponent<NavMeshAgent>();
        Make("Marker", &c);
        Make("Body", &c).AddComponent<Animator>();
        Make("Caught", &c).SetActive(false);
        return c;
    }
    static NavMeshAgent& AgentOf(GameObject& c) { return *c.GetComponent<NavMeshAgent>(); }
    static Animator& BodyOf(GameObject& c) { return *c.GetChild(1)->GetComponent<Animator>(); }

    GameController* game = nullptr;
    GameObject* targets = nullptr;
    AgentContainerController* agents = nullptr;
};

}  // namespace snowroll::test
