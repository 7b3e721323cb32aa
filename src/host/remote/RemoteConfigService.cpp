#include "host/remote/RemoteConfigService.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/core/Log.h"
#include "host/scene/AssetPath.h"

namespace snowroll::remote {
namespace {

std::string& Defaults() {
    static std::string source;
    return source;
}

bool IsWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// "http://host:port/base" split into the client's "http://host:port" and "/base".
std::pair<std::string, std::string> SplitAddress(const std::string& address) {
    const size_t hostStart = address.find("://") + 3;
    const size_t pathStart = address.find('/', hostStart);
    if (pathStart == std::string::npos) return {address, ""};
    // Routes begin with a slash, so trailing ones are removed to avoid "/game//config"; a lone "/"
    // becomes empty.
    std::string path = address.substr(pathStart);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return {address.substr(0, pathStart), path};
}

struct Answer {
    std::string body;
    std::string error;  // empty when the server answered 2xx
};

Answer Request(const std::string& address, double timeout, const char* method, const std::string& route,
               const std::string& body = {}) {
    const auto [server, base] = SplitAddress(address);
    httplib::Client client(server);
    const auto seconds = static_cast<time_t>(timeout);
    // The fraction of a second goes in separately: a timeout of 2.5 gives 2 seconds and 500000
    // microseconds. The limit applies to connecting, reading and writing separately, so a whole
    // request can take longer.
    const auto micros = static_cast<time_t>((timeout - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    const std::string path = base + route;
    const httplib::Result result =
        std::string_view(method) == "POST" ? client.Post(path, body, "application/json") : client.Get(path);
    // No result means that no response arrived, for instance a refused connection or a timeout; an
    // HTTP status outside 200 to 299 is handled next.
    if (!result) return {"", fmt::format("{} {}: {}", method, path, httplib::to_string(result.error()))};
    if (result->status < 200 || result->status >= 300)
        return {"", fmt::format("{} {}: the server answered {}", method, path, result->status)};
    return {result->body, ""};
}

}  // namespace

ConfigResponse ParseConfiguration(const std::string& text, std::string& error) {
    ConfigResponse response;
    // The false turns exceptions off, so malformed text yields a discarded value instead of
    // throwing on a worker thread.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "the configuration is not JSON";
        return response;
    }
    if (!json.is_object()) {
        error = "the configuration is not a JSON object";
        return response;
    }
    response.json = json.dump();
    // Non-boolean keys are remembered by name so that GetBool can tell a wrong type from a missing
    // key: {"a":true,"b":1} puts a in booleans and b in notBooleans.
    for (const auto& [key, value] : json.items()) {
        if (value.is_boolean())
            response.booleans[key] = value.get<bool>();
        else
            response.notBooleans.push_back(key);
    }
    return response;
}

static std::atomic<bool> settleAtOnce{false};

void SetDefaultSource(std::string address) { Defaults() = std::move(address); }

void SetSettleAtOnce(bool atOnce) { settleAtOnce.store(atOnce); }

const std::string& DefaultSource() {
    // The asset path is worked out at first need, and again if the default was set to an empty
    // string.
    if (Defaults().empty()) Defaults() = (AssetRoot() / "remote" / "config.json").string();
    return Defaults();
}

bool ConfigResponse::GetBool(const std::string& key, bool fallback) const {
    const auto it = booleans.find(key);
    if (it != booleans.end()) return it->second;
    // A key absent from the configuration gives the fallback silently; one present with another
    // type is also logged.
    if (std::find(notBooleans.begin(), notBooleans.end(), key) != notBooleans.end())
        Log::Error("remote settings: \"{}\" is not a boolean and reads as {}", key, fallback);
    return fallback;
}

RemoteConfigService::RemoteConfigService(World&) : source_(DefaultSource()) {}

RemoteConfigService::~RemoteConfigService() {
    // Waits for requests still running. The sign-in job writes to this object, and destroying a
    // thread that was not joined would terminate the program.
    for (std::thread& worker : workers_) worker.join();
}

void RemoteConfigService::SetSource(std::string address, double timeoutSeconds) {
    // Jobs copy the source and timeout when they start, so a change here affects later calls only.
    source_ = std::move(address);
    timeoutSeconds_ = timeoutSeconds;
}

template <typename Job>
Task RemoteConfigService::Run(Job job) {
    Task task;
    if (settleAtOnce.load()) {
        job(*task.state_);
        task.state_->done.store(true);
        return task;
    }
    workers_.emplace_back([state = task.state_, job = std::move(job)] {
        job(*state);
        // Set after the job has returned, so a thread that sees done as true also sees the value,
        // error and response the job wrote.
        state->done.store(true);
    });
    return task;
}

Task RemoteConfigService::CheckInternetConnection() {
    if (!IsWebAddress(source_)) {
        Task offline;
        offline.state_->done.store(true);
        return offline;
    }
    return Run([source = source_, timeout = timeoutSeconds_](Task::State& state) {
        // Any answer at all, even a refusal of the route, means the server is there.
        const auto [server, base] = SplitAddress(source);
        httplib::Client client(server);
        client.set_connection_timeout(static_cast<time_t>(timeout), 0);
        client.set_read_timeout(static_cast<time_t>(timeout), 0);
        state.value = static_cast<bool>(client.Get(base + "/ping"));
    });
}

Task RemoteConfigService::InitializeAsync() {
    Task ready;
    ready.state_->done.store(true);
    return ready;
}

Task RemoteConfigService::SignInAnonymouslyAsync() {
    if (!IsWebAddress(source_)) {
        signedIn_.store(true);
        Task done;
        done.state_->done.store(true);
        return done;
    }
    // On failure signedIn_ keeps its earlier value and the reason goes into the task's error.
    return Run([this, source = source_, timeout = timeoutSeconds_](Task::State& state) {
        const Answer answer = Request(source, timeout, "POST", "/signin", "{}");
        if (!answer.error.empty()) {
            state.error = "anonymous sign-in failed: " + answer.error;
            return;
        }
        signedIn_.store(true);
    });
}

void RemoteConfigService::FetchConfigs(const std::string& userAttributes, const std::string& appAttributes) {
    Fetch fetch;
    // Both attributes are inserted as they are and must already be JSON: {"a":1} and {} give
    // {"userAttributes":{"a":1},"appAttributes":{}}. A file source ignores the body.
    const std::string body =
        fmt::format(R"({{"userAttributes":{},"appAttributes":{}}})", userAttributes, appAttributes);
    // The job and the queued fetch share one response object; BeginFrame reads it only once the
    // task is complete. Text that does not parse sets the task's error, so it counts as a failed
    // fetch.
    fetch.task =
        Run([source = source_, timeout = timeoutSeconds_, body, response = fetch.response](Task::State& state) {
            std::string text;
            if (IsWebAddress(source)) {
                Answer answer = Request(source, timeout, "POST", "/config", body);
                if (!answer.error.empty()) {
                    state.error = answer.error;
                    return;
                }
                text = std::move(answer.body);
            } else {
                std::ifstream in(source, std::ios::binary);
                if (!in) {
                    state.error = fmt::format("cannot read {}", source);
                    return;
                }
                std::ostringstream all;
                all << in.rdbuf();
                text = all.str();
            }
            *response = ParseConfiguration(text, state.error);
        });
    // Even a fetch settled at once waits in the queue, so listeners hear of it from BeginFrame and
    // not from inside this call.
    fetches_.push_back(std::move(fetch));
}

void RemoteConfigService::BeginFrame() {
    // Completed fetches are told in the order they were asked for.
    while (!fetches_.empty() && fetches_.front().task.IsCompleted()) {
        // Taken out of the queue before listeners are called, as one of them may call FetchConfigs
        // and change fetches_. A slow fetch at the front holds back finished ones behind it.
        const Fetch fetch = std::move(fetches_.front());
        fetches_.erase(fetches_.begin());
        if (!fetch.task.Error().empty()) {
            Log::Error("remote settings: fetch from {} failed: {}", source_, fetch.task.Error());
            // A failure clears the previous settings, so GetBool then returns its fallbacks;
            // listeners are still told, with the empty configuration.
            config_ = ConfigResponse{};
        } else {
            config_ = *fetch.response;
        }
        fetchCompleted.Raise(config_);
    }
}

}  // namespace snowroll::remote
