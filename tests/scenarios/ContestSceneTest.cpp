#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec ParseVec(const std::string& text) {
    Vec v;
    std::sscanf(text.c_str(), "%lf,%lf,%lf", &v.x, &v.y, &v.z);
    return v;
}

double Distance(const Vec& a, const Vec& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Level1 raced for twelve seconds, the player walking straight on: racers'
// balls meet, and every racer knocked over lost its contest to a ball it was
// touching that was at least as big, while a strictly bigger ball's racer
// stayed up.
TEST(ContestSceneTest, EveryRacerKnockedOverLostToATouchingBallNotSmaller) {
    const std::vector<std::string> racers = {"Player", "Blue", "Green", "Yellow"};
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 12;
    options.sample = 0.001;  // every frame
    for (const std::string& r : racers) {
        options.watches.push_back(r + "/SnowBall.transform.localScale.x");
        options.watches.push_back(r + "/SnowBall/SnowBallMesh.transform.position");
    }
    const auto run = test::RunSimToTrace(options, "0.5 press StartButton\n1.0 down 540 600\n1.1 move 540 900\n");
    ASSERT_EQ(run.exitCode, 0);

    // Per frame: each racer's ball size and centre.
    struct State {
        double size = 0;
        Vec centre;
    };
    std::map<double, std::map<std::string, State>> frames;
    for (const auto& line : run.OfKind("sample")) {
        const std::string name = line["name"];
        const std::string racer = name.substr(0, name.find('/'));
        State& s = frames[line["t"].get<double>()][racer];
        if (name.ends_with("localScale.x"))
            s.size = line["value"].get<double>();
        else
            s.centre = ParseVec(line["value"].get<std::string>());
    }
    std::set<double> clashes;
    for (const auto& line : run.OfKind("sound"))
        if (line.value("source", "") == "ClashSound") clashes.insert(line["t"].get<double>());
    ASSERT_FALSE(clashes.empty()) << "no balls met";

    int falls = 0;
    for (double t : clashes) {
        const auto now = frames.find(t);
        ASSERT_NE(now, frames.end());
        ASSERT_NE(now, frames.begin());
        const auto& after = now->second;
        const auto& before = std::prev(now)->second;
        for (const std::string& r : racers) {
            if (!(after.at(r).size < 0.31 && before.at(r).size > 0.31)) continue;
            ++falls;
            bool lostToANotSmallerBall = false;
            for (const std::string& o : racers) {
                if (o == r) continue;
                const State& mine = before.at(r);
                const State& theirs = before.at(o);
                // Ball to ball or ball to body: within a body's width of touching.
                const bool touching = Distance(mine.centre, theirs.centre) < 0.5 * (mine.size + theirs.size) + 1.2;
                if (!touching || theirs.size < mine.size) continue;
                lostToANotSmallerBall = true;
                if (theirs.size > mine.size) {
                    EXPECT_GT(after.at(o).size, 0.31) << o << " fell at " << t;
                }
            }
            EXPECT_TRUE(lostToANotSmallerBall) << r << " fell at " << t << " with a ball of " << before.at(r).size;
        }
    }
    EXPECT_GT(falls, 0);
}

}  // namespace
}  // namespace snowroll
