/*
 * Waits briefly, then reads the next scene in the background and checks on it every frame until it
 * has opened.
 */
#include "match/LoadController.h"

#include <memory>

#include "host/scene/SceneManager.h"

namespace snowroll {

void LoadController::Start() { StartRoutine(StartUp()); }

Routine LoadController::StartUp() {
    co_await wait::Seconds(kStartUpSeconds);
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync("DemoGlobalMap");
    load->allowSceneActivation = false;
    while (!load->isDone) {
        // Progress halts at 0.9 while activation is held back, so isDone cannot turn true before
        // this release.
        if (load->progress == 0.9f) load->allowSceneActivation = true;
        co_await wait::NextFrame();
    }
}

SNOWROLL_REGISTER(LoadController, {}, {})

}  // namespace snowroll
