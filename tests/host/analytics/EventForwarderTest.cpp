/*
 * Runs EventForwarder against loopback HTTP servers that accept, refuse or cannot be reached, and
 * checks what arrives, what stays queued and what is counted as dropped. Events go from Enqueue
 * into a queue file, and from there in batches to the collector; Flush waits a limited time and
 * tells whether the queue was emptied. Restarts are played by destroying one forwarder and
 * building another on the same queue file, so the first must be gone before the second starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/analytics/EventForwarder.h"
#include "support/LoopbackServer.h"

namespace snowroll {
namespace {

using test::Reply;

class EventForwarderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so no test finds a queue file left by
        // another one of this fixture.
        directory =
            std::filesystem::temp_directory_path() /
            ("snowroll-forwarder-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Each forwarder in a test gets the same queue file, which is what lets a later one take over
    // an earlier one's events. The retry delay of 0.05 s leaves room for several attempts within
    // the 0.3 s flushes that are expected to fail.
    EventForwarder::Settings To(const std::string& collector, size_t capacity = 100) {
        EventForwarder::Settings s;
        s.collector = collector + "/collect";
        s.queueFile = directory / "events.queue";
        s.capacity = capacity;
        s.batchSize = 3;
        s.retrySeconds = 0.05;
        s.timeoutSeconds = 1;
        return s;
    }
    static std::string Event(int n) { return nlohmann::json{{"kind", "event"}, {"name", std::to_string(n)}}.dump(); }
    // Every event name the collector took, in order, and the drop counts it was told.
    static std::vector<std::string> Names(const test::LoopbackServer& server, std::vector<uint64_t>* dropped = {}) {
        std::vector<std::string> names;
        for (const auto& r : server.Requests()) {
            const auto batch = nlohmann::json::parse(r.body);
            if (dropped) dropped->push_back(batch["dropped"].get<uint64_t>());
            for (const auto& e : batch["events"]) names.push_back(e["name"].get<std::string>());
        }
        return names;
    }
    std::filesystem::path directory;
};

TEST_F(EventForwarderTest, EventsReachTheCollectorInOrderInBatches) {
    test::LoopbackServer collector([](const test::Received&) { return Reply{200}; });
    EventForwarder forwarder(To(collector.Address()));
    // Seven events with a batch size of 3 need more than one request, so the order is checked
    // across batch borders too.
    for (int i = 1; i <= 7; ++i) forwarder.Enqueue(Event(i));
    ASSERT_TRUE(forwarder.Flush(5));
    EXPECT_EQ(Names(collector), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    for (const auto& r : collector.Requests()) EXPECT_EQ(r.path, "/collect");
    EXPECT_EQ(forwarder.Sent(), 7u);
    EXPECT_EQ(forwarder.Pending(), 0u);
}

TEST_F(EventForwarderTest, WhatTheCollectorDidNotTakeWaitsOnDiskAcrossARestartAndGoesOnce) {
    const std::string down = test::RefusedAddress();
    {
        EventForwarder forwarder(To(down));
        for (int i = 1; i <= 5; ++i) forwarder.Enqueue(Event(i));
        EXPECT_FALSE(forwarder.Flush(0.3));
        EXPECT_EQ(forwarder.Pending(), 5u);
    }
    test::LoopbackServer refusing([](const test::Received&) { return Reply{503}; });
    {
        EventForwarder forwarder(To(refusing.Address()));
        // Event 6 joins the five read back from disk. A 503 answer removes nothing, so all six are
        // still pending.
        forwarder.Enqueue(Event(6));
        EXPECT_FALSE(forwarder.Flush(0.3));
        EXPECT_EQ(forwarder.Pending(), 6u);
    }
    test::LoopbackServer collector([](const test::Received&) { return Reply{200}; });
    EventForwarder forwarder(To(collector.Address()));
    ASSERT_TRUE(forwarder.Flush(5));
    // The refusing server was sent events as well, but a refused batch does not count as
    // delivered. Each name therefore shows up exactly once here.
    EXPECT_EQ(Names(collector), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(EventForwarderTest, PastItsCapacityTheQueueDropsTheOldestAndTellsHowMany) {
    const std::string down = test::RefusedAddress();
    {
        EventForwarder forwarder(To(down, 4));
        // With room for 4, events 5, 6 and 7 push out 1, 2 and 3, which leaves 4 to 7 and a drop
        // count of 3.
        for (int i = 1; i <= 7; ++i) forwarder.Enqueue(Event(i));
        EXPECT_EQ(forwarder.Pending(), 4u);
        EXPECT_EQ(forwarder.Dropped(), 3u);
    }
    test::LoopbackServer collector([](const test::Received&) { return Reply{200}; });
    EventForwarder forwarder(To(collector.Address(), 4));
    EXPECT_EQ(forwarder.Dropped(), 3u);  // counted once, across the restart
    ASSERT_TRUE(forwarder.Flush(5));
    std::vector<uint64_t> dropped;
    EXPECT_EQ(Names(collector, &dropped), (std::vector<std::string>{"4", "5", "6", "7"}));
    // Four events do not fit in one batch of 3. The first batch reports the 3 drops, and once it
    // is accepted the count returns to zero, so the last batch reports 0.
    EXPECT_EQ(dropped.front(), 3u);
    EXPECT_EQ(dropped.back(), 0u);
    EXPECT_EQ(forwarder.Dropped(), 0u);
}

TEST_F(EventForwarderTest, ALineCutShortInTheQueueFileIsSkipped) {
    std::filesystem::create_directories(directory);
    {
        std::ofstream out(directory / "events.queue");
        // The middle line breaks off inside a key, as after an interrupted write. The whole event
        // after it must still be delivered.
        out << Event(1) << '\n' << R"({"kind":"event","na)" << '\n' << Event(2) << '\n';
    }
    test::LoopbackServer collector([](const test::Received&) { return Reply{200}; });
    EventForwarder forwarder(To(collector.Address()));
    ASSERT_TRUE(forwarder.Flush(5));
    EXPECT_EQ(Names(collector), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace snowroll
