#pragma once
// A stand-in for the analytics service: design events by name, and ad events. Each event is
// told to every listener (the headless trace prints them) and appended as one
// JSON line to "events.log" in the event directory. Sending never fails the
// game: a log that cannot be written is one error in the log.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace snowroll {

class EventForwarder;

// One step of an ad: what happened, to which kind of ad, through which
// network and at which placement.
struct AdEventRecord {
    std::string action;  // "Request", "Loaded", "Show", "Undefined"
    std::string adType;  // "Banner", "Interstitial", "RewardedVideo", "Video", "OfferWall", "Undefined"
    std::string sdkName;
    std::string placement;
};

class Analytics {
public:
    using Listener = std::function<void(std::string_view name)>;
    using AdListener = std::function<void(const AdEventRecord& event)>;

    // Starts the service for the run; the first scene loader does it once.
    static void Initialize();
    static bool IsInitialized();

    static void DesignEvent(std::string_view name);
    // Written to the same log as design events, told to the ad listeners.
    static void AdEvent(const AdEventRecord& event);
    static int AddAdListener(AdListener listener);
    static void RemoveAdListener(int id);

    // Listeners are told of every event; the returned id removes them again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Where "events.log" is written. Until a directory is chosen, the log sits
    // next to the preference store's file, and an in-memory store writes none.
    // An empty path writes no file.
    static void SetEventDirectory(const std::filesystem::path& directory);
    static void UseStoreDirectory();
    // The file the next event goes to; empty when none is written.
    static std::filesystem::path EventLogPath();

    // From the next event on, every event also goes to the collector at this
    // address (EventForwarder), its queue kept in "events.queue" beside the
    // events log (in memory when no log is written). An empty address stops it.
    static void ForwardTo(const std::string& collector);
    static EventForwarder* Forwarder();
};

// Collects the design events sent while it lives; tests assert on them.
class EventCapture {
public:
    EventCapture();
    ~EventCapture();
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    const std::vector<std::string>& Events() const { return events_; }
    bool Contains(std::string_view name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<std::string> events_;
    int id_;
};

}  // namespace snowroll
