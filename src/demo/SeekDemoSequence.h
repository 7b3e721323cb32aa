#pragma once
// The SeekDemo scene's bindings, played on a timer so a person can watch the
// seek mode: the wanderers go round the targets, the automatic player and two
// big enemies wander, the wanderers' markers blink in turn, some wanderers
// are caught, the enemies are caged, everyone stops and the bodies fade.
//
// The big enemies are chosen by the saved "CurrentBigEnemyIndex", which the
// race never writes (-1). While this scene is open it reads `bigEnemyIndex`
// instead, and the saved -1 is put back when the scene closes. It must wake
// before the automatic player and the enemies' manager, which read it.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "seek/AgentContainerController.h"
#include "seek/AllBigEnemiesManager.h"
#include "seek/AutoPlayerController.h"

namespace snowroll {

class SeekDemoSequence : public Behaviour {
    SNOWROLL_BEHAVIOUR(SeekDemoSequence)
public:
    Ref<AgentContainerController> wanderers;
    Ref<AutoPlayerController> autoPlayer;
    Ref<AllBigEnemiesManager> enemies;
    int bigEnemyIndex = 3;
    float startAt = 0.5f;
    float blinkAt = 3;
    float catchAt = 6;
    int catches = 3;
    float cageAt = 9;
    float finishAt = 12;
    float fadeAt = 15;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Sequence();
    // Shows the wanderer's caught marker and stops it there.
    static void Catch(GameObject& wanderer);
    bool restoreIndex_ = false;
};

}  // namespace snowroll
