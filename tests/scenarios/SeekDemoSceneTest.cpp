// The seek-mode scene run headless: the wanderers, the automatic player and
// two big enemies walk the arena, three wanderers and both enemies are caged,
// and the saved big-enemy index is left as the race expects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/prefs/PlayerPrefs.h"
#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// How far the watched x and z moved between two times.
double Moved(const test::SimResult& run, const std::string& path, double from, double to) {
    const auto at = [&](const std::string& axis, double t) {
        for (const auto& [time, value] : run.Samples(path + ".transform.position." + axis))
            if (time >= t) return value;
        return 0.0;
    };
    return std::hypot(at("x", to) - at("x", from), at("z", to) - at("z", from));
}

TEST(SeekDemoSceneTest, EveryoneWalksTheArenaAndTheCaughtOnesStayCaged) {
    const auto file = test::ScratchFile("seek.sqlite3");
    std::filesystem::remove(file);
    SimOptions options;
    options.scene = "SeekDemo";
    options.seconds = 16;
    options.sample = 0.5;
    options.prefs = file.string();
    for (const char* walker : {"Wanderer0", "Wanderer4", "AutoPlayer"})
        for (const char* axis : {"x", "z"})
            options.watches.push_back(std::string(walker) + ".transform.position." + axis);
    for (int i = 0; i < 4; ++i) {
        const std::string enemy = "Enemy" + std::to_string(i);
        options.watches.push_back(enemy + "/Cage.transform.localScale.x");
        options.watches.push_back(enemy + ".transform.position.x");
        options.watches.push_back(enemy + ".transform.position.z");
    }
    const auto run = test::RunSimToTrace(options);
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.dump();
    EXPECT_GT(run.LogTime("Navigation: mesh of"), 0);

    // Before the catches everyone is on the move; the caught wanderer stands from then on.
    EXPECT_GT(Moved(run, "Wanderer0", 1, 5.5), 3);
    EXPECT_GT(Moved(run, "Wanderer4", 1, 5.5), 3);
    EXPECT_GT(Moved(run, "AutoPlayer", 1, 5.5), 3);
    EXPECT_LT(Moved(run, "Wanderer0", 6.5, 15.5), 0.3);
    // The free wanderer walks on until everyone stops at 12 s.
    EXPECT_GT(Moved(run, "Wanderer4", 6.5, 11.5), 3);
    EXPECT_LT(Moved(run, "Wanderer4", 12.5, 15.5), 0.3);

    // Two enemies were chosen (index 3, two wanted): they walked, then stood caged.
    int caged = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string enemy = "Enemy" + std::to_string(i);
        const auto cage = run.Samples(enemy + "/Cage.transform.localScale.x");
        ASSERT_FALSE(cage.empty());
        if (cage.back().second != 1.4) continue;
        caged++;
        EXPECT_GT(Moved(run, enemy, 1, 8.5), 2) << enemy;
        EXPECT_LT(Moved(run, enemy, 10, 15.5), 0.3) << enemy;
    }
    EXPECT_EQ(caged, 2);

    // The race's -1 is back in the store once the scene has closed.
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("CurrentBigEnemyIndex", 7), -1);
}

}  // namespace
}  // namespace snowroll
