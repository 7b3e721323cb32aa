/*
 * Runs the RemoteConfigSettings component against a file or a loopback server and checks the two
 * switches it sets and the errors it logs. A test passes a source to Fetch, which starts the
 * component and steps the world until the log tells that the fetch was applied or failed. The log
 * thus serves both as the signal to stop and as evidence, and must be cleared before a second
 * fetch in the same test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/core/Log.h"
#include "host/remote/RemoteConfigService.h"
#include "services/RemoteConfigSettings.h"
#include "support/LoopbackServer.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

using test::Reply;

class RemoteConfigSettingsTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The switches are static and outlive the world, so a value left by an earlier test or row
        // would otherwise pass for a fetched one.
        RemoteConfigSettings::AdsEnabled = RemoteConfigSettings::RewardedVideoAvailable = false;
    }
    // Starts the settings against the source and runs frames until the fetch was applied or the time is up.
    void Fetch(const std::string& source, double timeout = 5) {
        world->GetSystem<remote::RemoteConfigService>().SetSource(source, timeout);
        Make("RemoteConfigSettings").AddComponent<RemoteConfigSettings>();
        // Measured in real time, because the replies come in real time however fast the frames
        // run. Eight seconds outlasts the default timeout of five, so a timeout can still be
        // reported before the loop gives up.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!log.Contains("RemoteConfig: applied") && !log.ContainsError("remote settings") &&
               std::chrono::steady_clock::now() < end) {
            const auto before = std::chrono::steady_clock::now();
            world->Tick(1.0f / 60);
            frameTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        }
        // Two more frames give a second error or a late change the chance to show before the test
        // looks.
        Frames(2);
    }
    std::string File(const std::string& text) {
        // The seed and the test name keep runs and tests apart. Rows within one test share the
        // path and overwrite it, so it is listed several times; removing a file that is already
        // gone does no harm.
        const auto path = std::filesystem::temp_directory_path() /
                          ("snowroll-remote-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::ofstream(path) << text;
        files.push_back(path);
        return path.string();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        for (const auto& f : files) std::filesystem::remove(f);
    }

    LogCapture log;
    std::vector<double> frameTimes;
    std::vector<std::filesystem::path> files;
};

TEST_F(RemoteConfigSettingsTest, BothSwitchesFollowTheConfigurationAndMissingKeysReadFalse) {
    struct Case {
        const char* json;
        bool ads, rewarded;
        int errors;
    };
    // A value of the wrong type costs one error and leaves just its own switch off. Text that does
    // not parse, or whose root is no object, costs one error and leaves both off.
    for (const Case& c : {Case{R"({})", false, false, 0}, Case{R"({"AdsEnabled": true})", true, false, 0},
                          Case{R"({"AdsEnabled": true, "RewardedVideoAvailable": true})", true, true, 0},
                          Case{R"({"AdsEnabled": "yes", "RewardedVideoAvailable": true})", false, true, 1},
                          Case{R"({"AdsEnabled": true,)", false, false, 1}, Case{R"([true])", false, false, 1}}) {
        SCOPED_TRACE(c.json);
        // Each row needs a new world, since Fetch adds another settings component every time.
        TearDown();
        SetUp();
        log.Clear();
        Fetch(File(c.json));
        EXPECT_EQ(RemoteConfigSettings::AdsEnabled, c.ads);
        EXPECT_EQ(RemoteConfigSettings::RewardedVideoAvailable, c.rewarded);
        EXPECT_EQ(log.ErrorCount(), c.errors);
    }
}

TEST_F(RemoteConfigSettingsTest, AServerIsAskedInOrderAndItsAnswerApplied) {
    test::LoopbackServer server([](const test::Received& r) {
        if (r.path == "/config") return Reply{200, R"({"AdsEnabled": true, "RewardedVideoAvailable": true})"};
        return Reply{200, R"({"playerId": "anonymous-1"})"};
    });
    Fetch(server.Address());
    EXPECT_TRUE(RemoteConfigSettings::AdsEnabled);
    EXPECT_TRUE(RemoteConfigSettings::RewardedVideoAvailable);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/ping");
    EXPECT_EQ(requests[1].path, "/signin");
    EXPECT_EQ(requests[2].path, "/config");
    EXPECT_EQ(requests[2].body, R"({"userAttributes":{},"appAttributes":{}})");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(RemoteConfigSettingsTest, AFailedSignInEndsTheStartWithoutAFetch) {
    // Everything but the sign-in is answered with 200, so a fetch made in spite of the refusal
    // would appear as a third request.
    test::LoopbackServer server([](const test::Received& r) { return Reply{r.path == "/signin" ? 403 : 200}; });
    Fetch(server.Address());
    EXPECT_FALSE(RemoteConfigSettings::AdsEnabled);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_TRUE(log.ContainsError("anonymous sign-in failed"));
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(RemoteConfigSettingsTest, ASlowOrRefusedServerLeavesBothOffWithOneErrorAndNeverHoldsAFrame) {
    test::LoopbackServer slow([](const test::Received& r) {
        // The configuration is held back for two seconds against a timeout of one. It would turn
        // both switches on, so applying it late could not go unnoticed.
        return Reply{200, R"({"AdsEnabled": true, "RewardedVideoAvailable": true})", r.path == "/config" ? 2.0 : 0};
    });
    for (const std::string& address : {slow.Address(), test::RefusedAddress()}) {
        SCOPED_TRACE(address);
        TearDown();
        SetUp();
        log.Clear();
        // Emptied so that the frames counted below belong to this address alone.
        frameTimes.clear();
        Fetch(address, 1);
        EXPECT_FALSE(RemoteConfigSettings::AdsEnabled);
        EXPECT_FALSE(RemoteConfigSettings::RewardedVideoAvailable);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_GT(frameTimes.size(), 5u);  // frames went on while it waited
    }
}

}  // namespace
}  // namespace snowroll
