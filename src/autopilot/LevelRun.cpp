/*
 * Simulates one level in fixed time steps until its result event arrives or the time limit passes,
 * and gathers the outcome. RunLevel first sets up process-wide state (random seed, preferences,
 * log, analytics, autopilot switch), then ticks a World of its own and inspects the match after
 * each tick. Listeners feed errors and the end signal into its locals, so they are removed before
 * it returns.
 */
#include "autopilot/LevelRun.h"

#include <chrono>

#include "autopilot/Autopilot.h"
#include "host/analytics/Analytics.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Button.h"
#include "match/GameController.h"
#include "match/SavedKeys.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"
#include "stages/CompletionStageController.h"

namespace snowroll::autopilot {
namespace {

// The standing player's start press, after the level has opened.
constexpr double kStartAt = 0.5;

CompletionStageController* FindFinish() {
    for (GameObject* root : World::Current()->Roots())
        for (CompletionStageController* finish : root->GetComponentsInChildren<CompletionStageController>())
            return finish;
    return nullptr;
}

// Serves runs without the autopilot, which otherwise presses the button itself.
void PressStart() {
    for (GameObject* root : World::Current()->Roots())
        for (Button* button : root->GetComponentsInChildren<Button>())
            if (button->gameObject().name() == "StartButton") button->Click();
}

// The racer furthest down the track when the finish is first taken is the one that took it.
std::string Leader(const GameController& match) {
    std::string name;
    // Starts far behind any track position so the first active racer is taken. A tie keeps the
    // earlier one: player and rival both at z 40 name the player.
    float best = -1e9f;
    auto consider = [&](const GameObject& racer) {
        if (!racer.activeInHierarchy() || racer.transform().position().z <= best) return;
        best = racer.transform().position().z;
        name = racer.name();
    };
    if (const PlayerController* player = match.playerController.Get()) consider(player->gameObject());
    for (const Ref<AIController>* rival : {&match.blueAI, &match.greenAI, &match.YellowAI})
        if (const AIController* r = rival->Get()) consider(r->gameObject());
    return name;
}

}  // namespace

LevelRunResult RunLevel(const LevelRunOptions& options) {
    LevelRunResult result;
    const auto began = std::chrono::steady_clock::now();
    // The level number is part of the name, so for level 3 only "LevelComplete_3" or
    // "LevelFailed_3" ends the run.
    const std::string won = "LevelComplete_" + std::to_string(options.level);
    const std::string lost = "LevelFailed_" + std::to_string(options.level);
    bool ended = false;

    // Seeded before the world exists, so random draws made while loading follow the seed too.
    Random::InitState(options.seed);
    // Opened before the level number is stored, so that write goes to the in-memory preferences.
    PlayerPrefs::OpenInMemory();
    saved::LevelNumber.Set(options.level);
    Log::SetConsoleEnabled(false);
    const int logListener = Log::AddListener([&](const LogLine& line) {
        if (line.level == LogLevel::Error) result.errors.push_back(line.text);
    });
    const int eventListener = Analytics::AddListener([&](std::string_view name) {
        if (name == won || name == lost) ended = true;
    });
    const bool forcedBefore = Autopilot::Forced;
    Autopilot::Forced = options.autopilot;
    {
        // The block destroys the world while the listeners and preferences are still in place, so
        // errors logged during teardown are collected too.
        World world;
        // Fixes the autopilot's drag length: 1080 * 0.2 = 216 pixels.
        Input::SetScreenSize(Vector2(1080, 1920));
        SceneManager::LoadScene("GamePlay");
        const double frame = 1.0 / options.fps;
        bool started = false, finished = false;
        Ref<CompletionStageController> finishLine;
        Position lastPosition = Position::OnStage;
        // Time is k * frame rather than a running sum, so rounding doesn't build up. The 1e-9
        // keeps the last frame: 10 seconds at 60 fps runs 600 frames.
        for (long k = 1; !ended && static_cast<double>(k) * frame <= options.maxSeconds + 1e-9; ++k) {
            world.Tick(static_cast<float>(frame));
            const double now = static_cast<double>(k) * frame;
            const GameController* match = GameController::Instance;
            if (!options.autopilot && !started && now >= kStartAt) {
                PressStart();
                started = true;
            }
            if (match) {
                const PlayerController* player = match->playerController.Get();
                // Recorded only on the step from stage to connector, giving one entry per
                // crossing; 0 means the player arrived without a ball.
                if (player && match->playerPosition == Position::OnConnector && lastPosition == Position::OnStage)
                    result.ballAtConnectors.push_back(player->IsSnowBallExist ? player->GetSnowBallSize() : 0.0f);
                lastPosition = match->playerPosition;
                // Searched for once play begins, and again each frame until found.
                if (!finishLine && match->GameMode == Mode::Play) finishLine = FindFinish();
                // Latched on the first frame that shows the finish taken, because Leader compares
                // positions and racers may move on afterwards.
                if (!finished && finishLine && finishLine->isTriggered()) {
                    finished = true;
                    result.winner = Leader(*match);
                    result.won = player && result.winner == player->gameObject().name();
                }
            }
            if (options.afterFrame) options.afterFrame();
            result.simulatedSeconds = now;
        }
    }
    // Needs both the result event and a winner. If time runs out after the finish was taken, the
    // winner's name stays but won is reset.
    result.decided = ended && !result.winner.empty();
    if (!result.decided) result.won = false;
    Autopilot::Forced = forcedBefore;
    Analytics::RemoveListener(eventListener);
    Log::RemoveListener(logListener);
    Log::SetConsoleEnabled(true);
    PlayerPrefs::Close();
    // Covers setup and teardown as well as the ticks.
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

}  // namespace snowroll::autopilot
