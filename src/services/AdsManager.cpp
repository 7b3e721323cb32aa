#include "services/AdsManager.h"

#include "host/analytics/Analytics.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "match/SavedKeys.h"

namespace snowroll {

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::AddEvent(std::string_view name) { Analytics::DesignEvent(name); }

bool AdsManager::isBannerShowing() const { return saved::isBannerShowing.Get(); }

// No banner view exists yet, so the flag stays as it is.
void AdsManager::ShowBanner() { Log::Info("AdsLogs_ShowingBanner"); }

bool AdsManager::HasInterstitial() {
    Log::Info("AdsLogs_InterstitialNotLoaded");
    return false;
}

void AdsManager::ShowInterstitial() {}

// The first manager stays for the whole run; a later one removes itself.
void AdsManager::Awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(AdsManager, {},
                  {SNOWROLL_METHOD(AdsManager, ShowBanner), SNOWROLL_METHOD(AdsManager, ShowInterstitial)})

}  // namespace snowroll
