#pragma once
// Sends analytics events to a collector over HTTP, in batches, from a worker
// thread, so the frame loop never waits on the network. Each event waits in a
// queue file until the collector has taken it: nothing is lost while the
// collector is down or when the game stops. The queue is bounded; past its
// capacity the oldest events go first and are counted, and the count goes to
// the collector with the next batch.
//
// A batch is POSTed as {"dropped": n, "events": [event, ...]}; any 2xx answer
// takes it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace snowroll {

class EventForwarder {
public:
    struct Settings {
        std::string collector;            // "http://host:port/path"
        std::filesystem::path queueFile;  // empty: the queue lives in memory only
        size_t capacity = 10000;
        size_t batchSize = 100;
        double retrySeconds = 2;  // after a failed send, doubled up to 30 s
        double timeoutSeconds = 5;
    };

    explicit EventForwarder(Settings settings);
    ~EventForwarder();
    EventForwarder(const EventForwarder&) = delete;
    EventForwarder& operator=(const EventForwarder&) = delete;

    // One event as a JSON object's text.
    void Enqueue(const std::string& event);

    size_t Pending() const;
    uint64_t Dropped() const;
    uint64_t Sent() const;
    // Waits until the queue is empty or the time is up (tools and tests);
    // true when it emptied.
    bool Flush(double seconds);

private:
    struct Queued {
        uint64_t serial;
        std::string event;
    };
    void Load();
    void Rewrite();  // the queue file from the queue; the caller holds the lock
    void Work();

    Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    uint64_t nextSerial_ = 1;
    uint64_t dropped_ = 0;
    uint64_t sent_ = 0;
    size_t fileLines_ = 0;
    bool stopping_ = false;
    bool writeFailed_ = false;
    bool reportedWriteError_ = false;
    std::thread worker_;
};

}  // namespace snowroll
