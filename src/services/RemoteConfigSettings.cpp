/*
 * A routine checks the connection, starts the services and signs in, then subscribes to the fetch
 * and sends it; the handler writes the answer into two static switches. Both switches start false
 * and stay so until an answer arrives, so readers see the offers as off in the meantime. Without a
 * connection the service steps are skipped but the fetch is still made, while a failed start or
 * sign-in ends the routine before it.
 */
#include "services/RemoteConfigSettings.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/remote/RemoteConfigService.h"

namespace snowroll {

bool RemoteConfigSettings::AdsEnabled = false;
bool RemoteConfigSettings::RewardedVideoAvailable = false;

namespace {

remote::RemoteConfigService* Service() {
    World* world = World::Current();
    return world ? &world->GetSystem<remote::RemoteConfigService>() : nullptr;
}

}  // namespace

void RemoteConfigSettings::Start() { StartRoutine(StartSequence()); }

Routine RemoteConfigSettings::StartSequence() {
    remote::RemoteConfigService* service = Service();
    if (!service) co_return;
    // 1. With a connection: the services, then an anonymous sign-in if nobody is signed in.
    const remote::Task connection = service->CheckInternetConnection();
    // The lambda refers to a local of this routine, which stays alive while the routine is
    // suspended.
    co_await wait::Until([&connection] { return connection.IsCompleted(); });
    if (connection.Value()) {
        const remote::Task init = service->InitializeAsync();
        co_await wait::Until([&init] { return init.IsCompleted(); });
        if (!init.Error().empty()) {
            Log::Error("remote settings: the services did not start: {}", init.Error());
            co_return;
        }
        if (!service->IsSignedIn()) {
            const remote::Task signIn = service->SignInAnonymouslyAsync();
            co_await wait::Until([&signIn] { return signIn.IsCompleted(); });
            if (!signIn.Error().empty()) {
                Log::Error("remote settings: {}", signIn.Error());
                co_return;
            }
        }
    }
    // 2–4. The marker, the handler, the fetch with two empty attribute records.
    Log::Info("RemoteConfig: fetching the remote settings");
    // Subscribed before the fetch is sent, so even an immediate answer is caught. The subscription
    // stays until OnDestroy, so any later completed fetch is applied too.
    subscription_.get() = service->fetchCompleted.Subscribe(
        [alive = Ref<RemoteConfigSettings>(this)](const remote::ConfigResponse& config) {
            if (RemoteConfigSettings* self = alive.Get()) self->ApplyRemoteSettings(config);
        });
    service->FetchConfigs("{}", "{}");
}

void RemoteConfigSettings::ApplyRemoteSettings(const remote::ConfigResponse& config) {
    Log::Info("RemoteConfig: applied {}", config.json);
    // A key missing from the answer turns its switch off, even if it was on before.
    AdsEnabled = config.GetBool("AdsEnabled", false);
    RewardedVideoAvailable = config.GetBool("RewardedVideoAvailable", false);
}

void RemoteConfigSettings::OnDestroy() {
    // Zero when the routine ended early or has not yet reached the subscription, so there is
    // nothing to undo.
    if (!subscription_.get()) return;
    if (auto* service = World::Current() ? World::Current()->FindSystem<remote::RemoteConfigService>() : nullptr)
        service->fetchCompleted.Unsubscribe(subscription_.get());
    subscription_.get() = 0;
}

SNOWROLL_REGISTER(RemoteConfigSettings, {}, {})

}  // namespace snowroll
