#include <gtest/gtest.h>

#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The catch demo: the player walks down the field through six time pickups
// and past six hiders. Each pickup adds its 5 s to the bank once, each hider
// counts once, and the objective has enough at four of its eight.
TEST(CatchDemoSceneTest, ThePlayerCollectsEveryPickupAndCatchesEveryHiderOnce) {
    SimOptions options;
    options.scene = "CatchDemo";
    options.seconds = 20;
    options.sample = 0.5;
    options.watches = {"Match.ObjectiveController.CurrentCatches", "Match.TimerController.TotalTime",
                       "Canvas/Catches.Text.text"};
    const auto run = test::RunSimToTrace(options);
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");

    const auto catches = run.Samples("Match.ObjectiveController.CurrentCatches");
    const auto bank = run.Samples("Match.TimerController.TotalTime");
    ASSERT_FALSE(catches.empty());
    ASSERT_FALSE(bank.empty());
    EXPECT_EQ(bank.front().second, 30);
    EXPECT_EQ(bank.back().second, 60);
    EXPECT_EQ(catches.back().second, 6);
    for (size_t i = 1; i < catches.size(); ++i) EXPECT_LE(catches[i].second - catches[i - 1].second, 1);
    std::string board;
    for (const auto& line : run.OfKind("sample"))
        if (line["name"] == "Canvas/Catches.Text.text") board = line["value"];
    EXPECT_EQ(board, "CAUGHT 6 / 8  ENOUGH!");
}

}  // namespace
}  // namespace snowroll
