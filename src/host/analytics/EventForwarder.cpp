/*
 * Queues events in memory, mirrors them to a file and posts them in batches from one worker
 * thread. Enqueue adds to the queue and wakes the worker, which copies a batch, posts it unlocked
 * and removes it only after a 2xx answer. The mutex guards the queue, the counts and the file,
 * while one condition variable serves both the worker and Flush. Load must finish before the
 * worker starts.
 */
#include "host/analytics/EventForwarder.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/core/Log.h"

namespace snowroll {
namespace {

constexpr double kLongestRetry = 30;

// "http://host:port/path" as the client's "http://host:port" and "/path".
std::pair<std::string, std::string> SplitAddress(const std::string& address) {
    // The search for the path starts after "://", so those slashes are not taken for it. With no
    // scheme or no path, the whole address is the server and the path is "/".
    const size_t hostStart = address.find("://");
    const size_t pathStart = hostStart == std::string::npos ? std::string::npos : address.find('/', hostStart + 3);
    if (pathStart == std::string::npos) return {address, "/"};
    return {address.substr(0, pathStart), address.substr(pathStart)};
}

}  // namespace

EventForwarder::EventForwarder(Settings settings) : settings_(std::move(settings)) {
    // At least 1 each: with no capacity an event would be dropped as it came, and an empty batch
    // would remove nothing, so the worker would post without end.
    settings_.capacity = std::max<size_t>(settings_.capacity, 1);
    settings_.batchSize = std::max<size_t>(settings_.batchSize, 1);
    Load();
    worker_ = std::thread([this] { Work(); });
}

EventForwarder::~EventForwarder() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void EventForwarder::Load() {
    if (settings_.queueFile.empty()) return;
    std::ifstream in(settings_.queueFile);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        // A line cut short by a crash, or any line that is not an object, is skipped.
        if (!json.is_object()) continue;
        // Only an object whose sole key is "dropped" is a count, as Rewrite puts on the first
        // line; an event with other keys beside it stays an event.
        if (json.size() == 1 && json.contains("dropped") && json["dropped"].is_number_unsigned()) {
            dropped_ += json["dropped"].get<uint64_t>();
            continue;
        }
        queue_.push_back({nextSerial_++, line});
    }
    // The capacity may be smaller than in the run that wrote the file: 5 events read with a
    // capacity of 3 lose the oldest 2, and dropped_ grows by 2.
    while (queue_.size() > settings_.capacity) {
        queue_.pop_front();
        ++dropped_;
    }
    std::lock_guard lock(mutex_);
    Rewrite();
}

void EventForwarder::Rewrite() {
    if (settings_.queueFile.empty()) return;
    // Written beside the queue file and renamed over it, so a stop halfway leaves the former file
    // whole. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = settings_.queueFile.string() + ".new";
    std::error_code ignored;
    std::filesystem::create_directories(settings_.queueFile.parent_path(), ignored);
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (dropped_ > 0) out << fmt::format(R"({{"dropped":{}}})", dropped_) << '\n';
        for (const Queued& q : queue_) out << q.event << '\n';
        if (!out) {
            writeFailed_ = true;  // told from the main thread: the worker writes no log
            return;
        }
    }
    std::filesystem::rename(temporary, settings_.queueFile, ignored);
    fileLines_ = queue_.size();
}

void EventForwarder::Enqueue(const std::string& event) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({nextSerial_++, event});
        bool rewrite = false;
        while (queue_.size() > settings_.capacity) {
            queue_.pop_front();
            ++dropped_;
            rewrite = true;
        }
        // The file keeps what was dropped until it is written anew; it is kept
        // within twice the queue.
        if (!settings_.queueFile.empty()) {
            // With a capacity of 3, the file may grow to 6 events; the next one that pushes out an
            // old event makes 7 > 6 and rewrites it with the 3 still queued. The new event is
            // already among them, so it is not appended as well.
            if (rewrite && fileLines_ + 1 > 2 * settings_.capacity) {
                Rewrite();
            } else {
                std::ofstream out(settings_.queueFile, std::ios::app);
                out << event << '\n';
                ++fileLines_;
                if (!out) writeFailed_ = true;
            }
            // Also picks up a failure the worker met in Rewrite, and reports only the first.
            if (writeFailed_ && !reportedWriteError_) {
                reportedWriteError_ = true;
                Log::Error("analytics: cannot write the queue {}", settings_.queueFile.string());
            }
        }
    }
    // Flush waits on the same variable, so waking a single waiter might miss the worker.
    wake_.notify_all();
}

size_t EventForwarder::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

uint64_t EventForwarder::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

uint64_t EventForwarder::Sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

bool EventForwarder::Flush(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    wake_.notify_all();
    std::unique_lock lock(mutex_);
    return wake_.wait_until(lock, end, [this] { return queue_.empty(); });
}

void EventForwarder::Work() {
    const auto [server, path] = SplitAddress(settings_.collector);
    httplib::Client client(server);
    // Whole seconds, at least one: 2.7 becomes 2 and 0.2 becomes 1.
    const auto timeout = static_cast<time_t>(std::max(1.0, settings_.timeoutSeconds));
    client.set_connection_timeout(timeout, 0);
    client.set_read_timeout(timeout, 0);
    client.set_write_timeout(timeout, 0);
    double backoff = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        // A batch of the oldest events, sent without holding the lock.
        nlohmann::json events = nlohmann::json::array();
        // Serials rise along the queue, so the last one marks the end of the batch even if the
        // queue changes during the post.
        uint64_t last = 0;
        for (size_t i = 0; i < queue_.size() && i < settings_.batchSize; ++i) {
            events.push_back(nlohmann::json::parse(queue_[i].event, nullptr, false));
            last = queue_[i].serial;
        }
        const uint64_t dropped = dropped_;
        const std::string body = nlohmann::json{{"dropped", dropped}, {"events", std::move(events)}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
        lock.unlock();
        const httplib::Result result = client.Post(path, body, "application/json");
        lock.lock();
        if (result && result->status >= 200 && result->status < 300) {
            // Enqueue may have dropped some of the batch meanwhile. If serials 1 to 100 were
            // posted and 1 to 5 are gone, 6 to 100 are removed and counted as sent; 101 onwards
            // stay.
            while (!queue_.empty() && queue_.front().serial <= last) {
                queue_.pop_front();
                ++sent_;
            }
            // Takes off only what this batch reported: 7 reported and 2 dropped since leaves 9 - 7
            // = 2 for the next.
            dropped_ -= std::min(dropped_, dropped);
            Rewrite();
            backoff = 0;
            wake_.notify_all();  // a flush may be waiting
            continue;
        }
        // The collector is down or refused the batch: try again later, waiting
        // longer each time, whatever new events arrive meanwhile.
        backoff = backoff == 0 ? settings_.retrySeconds : std::min(backoff * 2, kLongestRetry);
        // With retrySeconds at 2 the waits are 2, 4, 8, 16 and then 30 seconds, until a success
        // sets backoff to 0.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(backoff);
        // Only stopping ends this wait early; a wake-up from Enqueue or Flush finds the condition
        // false and sleeps on.
        wake_.wait_until(lock, until, [this] { return stopping_; });
        if (stopping_) break;
    }
}

}  // namespace snowroll
