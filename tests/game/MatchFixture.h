#pragma once
// A gameplay scene reduced to what the match controller talks to: the
// controller with a level list, the interface with its level label and end
// panels, the player's name label and trail, and a fresh store in memory.
#include <string>
#include <vector>

#include "host/analytics/Analytics.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/render/TrailRenderer.h"
#include "host/ui/InputField.h"
#include "host/ui/Text.h"
#include "host/ui/TextMesh.h"
#include "match/GameController.h"
#include "player/PlayerController.h"
#include "screens/GamePlayUIController.h"
#include "support/WorldFixture.h"

namespace snowroll::test {

class MatchFixture : public WorldFixture {
protected:
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
    }

    // Builds the interface and the player; the controller comes last, as it
    // reads the others when it starts.
    GameController& MakeMatch(int levelEntries = 11) {
        GameObject& canvas = Make("Canvas");
        ui = &canvas.AddComponent<GamePlayUIController>();
        levelLabel = &Make("LevelNumberText", &canvas).AddComponent<Text>();
        completionPanel = &Make("GameCompletionPanel", &canvas);
        failurePanel = &Make("GameFailurePanel", &canvas);
        completionPanel->SetActive(false);
        failurePanel->SetActive(false);
        ui->LevelNumberText = levelLabel;
        ui->GameCompletionPanel = completionPanel;
        ui->GameFailurePanel = failurePanel;

        GameObject& nameField = Make("NameField", &canvas);
        field = &nameField.AddComponent<InputField>();

        GameObject& player = Make("Player");
        playerName = &Make("Name", &player).AddComponent<TextMesh>();
        playerTrail = &Make("Trail", &player).AddComponent<TrailRenderer>();
        PlayerController& racer = player.AddComponent<PlayerController>();
        racer.Name = playerName;
        racer.trailRenderer = playerTrail;

        GameObject& match = Make("GameController");
        // Set before the object wakes, as a scene would.
        match.SetActive(false);
        game = &match.AddComponent<GameController>();
        game->Levels.resize(static_cast<size_t>(levelEntries));
        game->playerController = &racer;
        game->inputText = field;
        game->names = {"Ice", "Frost", "Flake"};
        match.SetActive(true);
        return *game;
    }

    GameController* game = nullptr;
    GamePlayUIController* ui = nullptr;
    Text* levelLabel = nullptr;
    GameObject* completionPanel = nullptr;
    GameObject* failurePanel = nullptr;
    InputField* field = nullptr;
    TextMesh* playerName = nullptr;
    TrailRenderer* playerTrail = nullptr;
    EventCapture events;
};

}  // namespace snowroll::test
