#pragma once
// A stand-in for a remote configuration service: a connectivity check, the
// services' initialisation, an anonymous sign-in and a fetch of the
// configuration, each a task that runs on a worker while frames go on, and a
// fetch-completed notification raised on the main thread at the start of a
// frame. The configuration is a JSON object read from the source address: an
// "http://" or "https://" address (its /ping, /signin and /config), or a
// local file, the default, so the game plays offline. Whatever goes wrong (no
// answer in time, a refused connection, a failed sign-in, JSON that is not an
// object) is one error in the log; the fetch then completes with an empty
// configuration.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/core/Event.h"
#include "host/core/World.h"

namespace snowroll::remote {

// The source address every service made from now on reads (the command line's --remote).
void SetDefaultSource(std::string address);
const std::string& DefaultSource();
// With this on, every service's tasks run to their end on the thread that asks
// for them, so they end at the same frame in every run (recorded and replayed
// sessions); a slow server then holds the frame.
void SetSettleAtOnce(bool atOnce);

// A job running on a worker; the main thread asks whether it has ended.
class Task {
public:
    bool IsCompleted() const { return state_->done.load(); }
    // After completion: empty when the job succeeded, else what went wrong.
    const std::string& Error() const { return state_->error; }
    bool Succeeded() const { return IsCompleted() && state_->error.empty(); }
    bool Value() const { return state_->value; }

private:
    friend class RemoteConfigService;
    struct State {
        std::atomic<bool> done{false};
        std::string error;
        bool value = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// What a fetch found: booleans by key, and the whole configuration as JSON text.
struct ConfigResponse {
    std::string json = "{}";
    std::map<std::string, bool> booleans;
    std::vector<std::string> notBooleans;  // keys whose values are of another type

    // The key's boolean; `fallback` when it is missing, or of another type (an error in the log).
    bool GetBool(const std::string& key, bool fallback = false) const;
};

// Reads a fetched configuration; what is wrong with it, if anything, in `error`
// (the response is then empty).
ConfigResponse ParseConfiguration(const std::string& text, std::string& error);

class RemoteConfigService : public WorldSystem {
public:
    explicit RemoteConfigService(World& world);
    ~RemoteConfigService() override;

    void SetSource(std::string address, double timeoutSeconds = 5);
    const std::string& source() const { return source_; }

    // True when the source's server answers at all; a file source is offline.
    Task CheckInternetConnection();
    Task InitializeAsync();
    bool IsSignedIn() const { return signedIn_.load(); }
    Task SignInAnonymouslyAsync();
    // The attribute records go with the request as JSON objects.
    void FetchConfigs(const std::string& userAttributes = "{}", const std::string& appAttributes = "{}");

    Event<const ConfigResponse&> fetchCompleted;
    const ConfigResponse& config() const { return config_; }

    void BeginFrame() override;

private:
    struct Fetch {
        Task task;
        std::shared_ptr<ConfigResponse> response = std::make_shared<ConfigResponse>();
    };
    template <typename Job>
    Task Run(Job job);

    std::string source_;
    double timeoutSeconds_ = 5;
    std::atomic<bool> signedIn_{false};
    std::vector<std::thread> workers_;
    std::vector<Fetch> fetches_;
    ConfigResponse config_;
};

}  // namespace snowroll::remote
