#include <ostream>
#include <string>

#include "game/MatchFixture.h"
#include "match/SavedKeys.h"
#include "match/SceneController.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::MatchFixture;

struct StartCase {
    const char* name;
    std::string savedName;
    bool nameSet;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class MainScreenTest : public MatchFixture, public ::testing::WithParamInterface<StartCase> {};

// The start button starts the match and shows the race's interface; the
// name counts as set only once the player has one of their own.
TEST_P(MainScreenTest, StartStartsTheMatchShowsTheHudAndKeepsANameOnlyWhenOneWasEntered) {
    const StartCase& c = GetParam();
    saved::PlayerName.Set(c.savedName);
    Make("SceneController").AddComponent<SceneController>();
    GameController& match = MakeMatch();
    GameObject& hud = Make("gameplayHUD", &ui->gameObject());
    hud.SetActive(false);
    ui->gameplayHUD = &hud;
    Frames(1);

    ui->OnGo();
    ui->StartCounter();
    EXPECT_EQ(match.GameMode, Mode::Play);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_EQ(saved::NameSet.Get(), c.nameSet);
    EXPECT_FALSE(SceneController::Instance->ShouldShowName);
}

INSTANTIATE_TEST_SUITE_P(Names, MainScreenTest,
                         ::testing::Values(StartCase{"the default name", "", false},
                                           StartCase{"an entered name", "ZOE", true}),
                         test::NamedCase());

}  // namespace
}  // namespace snowroll
