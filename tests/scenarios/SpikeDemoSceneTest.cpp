#include <gtest/gtest.h>

#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The cart drives straight into the spike strip as the spikes come back up
// after their hold: its front right tyre bursts (0.45 to 0.3), the cart stops,
// and the match fails a second later, its failure screen a second after that.
TEST(SpikeDemoSceneTest, TheCartBurstsATyreOnTheSpikesAndTheMatchFails) {
    SimOptions options;
    options.scene = "SpikeDemo";
    options.seconds = 10;
    options.sample = 0.1;
    options.watches = {"Cart/FR.WheelCollider.radius", "Cart/FL.WheelCollider.radius", "Cart.transform.position.z",
                       "Canvas/GameFailurePanel/gameFailedText.Text.text"};
    const auto run = test::RunSimToTrace(options);
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");

    const double burst = run.LogTime("tyre FR burst");
    ASSERT_GT(burst, 6) << "the spikes are held down until 6 s";
    EXPECT_LT(burst, 8);
    EXPECT_LT(run.LogTime("tyre FL burst"), 0) << "the cart stops before its other front tyre reaches the spikes";
    EXPECT_NEAR(run.EventTime("LevelFailed_1"), burst + 1, 0.05);

    const auto fr = run.Samples("Cart/FR.WheelCollider.radius");
    ASSERT_FALSE(fr.empty());
    EXPECT_FLOAT_EQ(fr.front().second, 0.45f);
    EXPECT_FLOAT_EQ(fr.back().second, 0.3f);
    EXPECT_FLOAT_EQ(run.Samples("Cart/FL.WheelCollider.radius").back().second, 0.45f);
    const auto z = run.Samples("Cart.transform.position.z");
    EXPECT_NEAR(z.back().second, z[z.size() - 10].second, 1e-4) << "a cart with a burst tyre stands";

    std::string shown;
    for (const auto& line : run.OfKind("sample"))
        if (line["name"] == "Canvas/GameFailurePanel/gameFailedText.Text.text" &&
            line["t"].get<double>() > burst + 2.05)
            shown = line["value"];
    EXPECT_FALSE(shown.empty()) << "the failure screen shows its message";
}

}  // namespace
}  // namespace snowroll
