/*
 * Turns design and ad events into JSON objects and takes each along one path: the forwarder's
 * queue if a collector is set, the log file if there is one, then the listeners. Settings,
 * listeners and the forwarder share one state object that takes no lock. The log path is worked
 * out anew for each event, so a new directory counts from the next one. EventCapture is an
 * ordinary listener tied to its own lifetime.
 */
#include "host/analytics/Analytics.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/analytics/EventForwarder.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/prefs/PlayerPrefs.h"

namespace snowroll {
namespace {

constexpr const char* kEventLogName = "events.log";

// Both listener maps draw their ids from nextId, so an id given for one kind is not also given for
// the other.
struct AnalyticsState {
    std::map<int, Analytics::Listener> listeners;
    std::map<int, Analytics::AdListener> adListeners;
    int nextId = 1;
    std::optional<std::filesystem::path> directory;  // empty optional: next to the store
    std::filesystem::path failedPath;                // reported once
    bool initialized = false;
    std::string collector;
    std::unique_ptr<EventForwarder> forwarder;  // made at the first event after ForwardTo
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void AppendToLog(nlohmann::json line) {
    if (World* world = World::Current()) line["time"] = world->clock().time;
    // The forwarder is made here rather than in ForwardTo, so its queue file follows the directory
    // in force at the first event. Once made, it keeps that file even if the directory changes.
    if (!State().collector.empty() && !State().forwarder) {
        EventForwarder::Settings settings;
        settings.collector = State().collector;
        const std::filesystem::path log = Analytics::EventLogPath();
        if (!log.empty()) settings.queueFile = log.parent_path() / "events.queue";
        State().forwarder = std::make_unique<EventForwarder>(settings);
    }
    if (State().forwarder)
        State().forwarder->Enqueue(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    const std::filesystem::path path = Analytics::EventLogPath();
    // The forwarder has the event already, so an empty path skips only the file.
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::app);
    // A name that is not UTF-8 keeps its place in the log, its stray bytes as U+FFFD.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Only the latest failing path is remembered: failures at A, A, B log two errors, and a
    // further one at A logs a third.
    if (!out && State().failedPath != path) {
        State().failedPath = path;
        Log::Error("analytics: cannot append to {}", path.string());
    }
}

}  // namespace

void Analytics::Initialize() {
    State().initialized = true;
    Log::Info("analytics: initialised");
}

bool Analytics::IsInitialized() { return State().initialized; }

void Analytics::DesignEvent(std::string_view name) {
    AppendToLog(nlohmann::json{{"kind", "event"}, {"name", std::string(name)}});
    // A listener may remove itself while it is told.
    const auto listeners = State().listeners;
    // The walk is over a copy, in the order of adding: a listener removed during it is still told
    // of this event, one added during it hears the next.
    for (const auto& [id, listener] : listeners) listener(name);
}

int Analytics::AddListener(Listener listener) {
    const int id = State().nextId++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Analytics::RemoveListener(int id) { State().listeners.erase(id); }

void Analytics::AdEvent(const AdEventRecord& event) {
    AppendToLog(nlohmann::json{{"kind", "ad"},
                               {"action", event.action},
                               {"adType", event.adType},
                               {"sdk", event.sdkName},
                               {"placement", event.placement}});
    const auto listeners = State().adListeners;
    for (const auto& [id, listener] : listeners) listener(event);
}

int Analytics::AddAdListener(AdListener listener) {
    const int id = State().nextId++;
    State().adListeners.emplace(id, std::move(listener));
    return id;
}

void Analytics::RemoveAdListener(int id) { State().adListeners.erase(id); }

void Analytics::SetEventDirectory(const std::filesystem::path& directory) { State().directory = directory; }

void Analytics::UseStoreDirectory() { State().directory.reset(); }

std::filesystem::path Analytics::EventLogPath() {
    const auto& chosen = State().directory;
    // A chosen but empty directory means no log; it does not fall back to the store's directory as
    // an unset one does.
    if (chosen) return chosen->empty() ? std::filesystem::path{} : *chosen / kEventLogName;
    const PreferenceStore& store = PlayerPrefs::Current();
    if (!store.IsPersistent()) return {};
    return store.FilePath().parent_path() / kEventLogName;
}

void Analytics::ForwardTo(const std::string& collector) {
    // Destroying the old forwarder joins its worker, so this can wait for a request in progress.
    State().forwarder.reset();
    State().collector = collector;
}

EventForwarder* Analytics::Forwarder() { return State().forwarder.get(); }

// The listener holds this object's address, hence no copying. events_ is declared before id_, so
// the vector exists before the listener is added.
EventCapture::EventCapture()
    : id_(Analytics::AddListener([this](std::string_view name) { events_.emplace_back(name); })) {}

EventCapture::~EventCapture() { Analytics::RemoveListener(id_); }

bool EventCapture::Contains(std::string_view name) const {
    return std::find(events_.begin(), events_.end(), name) != events_.end();
}

}  // namespace snowroll
