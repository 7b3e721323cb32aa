/*
 * Sends text to stderr through spdlog, then to the registered listeners, all within the caller's
 * own call. Both levels meet in Write, which reads one process-wide LogState. LogCapture is itself
 * a listener: it registers on construction, stores a copy of each line it is told of, and
 * unregisters on destruction. Nothing here takes a lock, so logging and listener changes belong on
 * one thread.
 */
#include "host/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>

namespace snowroll {
namespace {

struct LogState {
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;

    // Created at the first console line and then kept, because spdlog refuses to register a second
    // logger under the same name.
    spdlog::logger& Logger() {
        if (!logger) {
            logger = spdlog::stderr_color_st("snowroll");
            logger->set_pattern("[%l] %v");
        }
        return *logger;
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    auto& state = State();
    if (state.console) {
        if (level == LogLevel::Info)
            state.Logger().info("{}", text);
        else
            state.Logger().error("{}", text);
    }
    if (state.listeners.empty()) return;
    const LogLine line{level, std::string(text)};
    // Copy first: a listener may remove itself while being told.
    auto listeners = state.listeners;
    // A listener removed during this round still gets this line, and one added during it first
    // hears the next.
    for (auto& [id, listener] : listeners) listener(line);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

int Log::AddListener(Listener listener) {
    auto& state = State();
    // Ids are not reused after a removal, so an old id cannot remove a later listener.
    const int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

LogCapture::LogCapture() {
    // The closure holds this object's address, so the capture must stay where it was built; that
    // is why copying is deleted.
    id_ = Log::AddListener([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::ErrorCount() const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

}  // namespace snowroll
