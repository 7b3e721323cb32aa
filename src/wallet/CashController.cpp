/*
 * Keeps the balance in saved::Cash and lets the display lag behind it. Adding and removing both go
 * through SetCash, which stores the new balance at once and sets targetCash; Update then walks
 * currentVal there and stops. Awake claims the shared Instance, and the live wallet listens for
 * scene loads between OnEnable and OnDisable to find its labels again.
 */
#include "wallet/CashController.h"

#include "host/scene/SceneManager.h"
#include "match/SavedKeys.h"
#include "wallet/Balance.h"
#include "wallet/WalletLabels.h"

namespace snowroll {
namespace {

constexpr int kCashDigits = 4;

}  // namespace

CashController* CashController::Instance = nullptr;

int CashController::Cash() const { return saved::Cash.Get(); }

// currentVal is left alone, so a change during a count carries on from where it stands: at 12 on
// the way to 20, a new balance of 10 turns the count downwards.
void CashController::SetCash(int value) {
    countingCash = true;
    targetCash = wallet::StoredBalance(value);
    saved::Cash.Set(targetCash);
}

// Near the integer limit the sum stops instead of wrapping to a negative, which StoredBalance
// would turn into 0.
void CashController::AddCash(int newCash) { SetCash(wallet::SaturatingAdd(Cash(), newCash)); }

void CashController::RemoveCash(int newCash) { SetCash(wallet::SaturatingSub(Cash(), newCash)); }

// One step a frame towards the target, down as well as up, stopping on it.
void CashController::Update() {
    if (!countingCash) return;
    if (currentVal < targetCash)
        ++currentVal;
    else if (currentVal > targetCash)
        --currentVal;
    UpdateCashUI(static_cast<float>(currentVal));
    if (currentVal == targetCash) countingCash = false;
}

void CashController::UpdateCashUI(float value) {
    wallet::WriteLabels(wallet::Padded(value, kCashDigits), {GeneralCashText, PanelCashText});
}

void CashController::BindLabels() {
    Texts.clear();
    for (GameObject* object : GameObject::FindGameObjectsWithTag("CashText")) Texts.emplace_back(object);
    wallet::BindLabels("CashController", Texts, {GeneralCashText, PanelCashText});
    UpdateCashUI(static_cast<float>(Cash()));
}

// The first wallet stays the live one; a later one removes itself.
void CashController::Awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(this);
        return;
    }
    Instance = this;
}

void CashController::OnEnable() {
    // A wallet that lost in Awake must not subscribe, or it would bind labels as well.
    if (Instance != this) return;
    sceneLoadedHandler_ = SceneManager::AddSceneLoaded([this](Scene&, LoadSceneMode) { BindLabels(); });
}

// The handler captures this, so it has to come off before the wallet goes.
void CashController::OnDisable() { SceneManager::RemoveSceneLoaded(sceneLoadedHandler_); }

void CashController::OnDestroy() {
    // A surplus wallet being destroyed leaves the live one's pointer in place.
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(CashController,
                  {SNOWROLL_FIELD(CashController, Texts), SNOWROLL_FIELD(CashController, countingCash),
                   SNOWROLL_FIELD(CashController, targetCash), SNOWROLL_FIELD(CashController, currentVal)},
                  {SNOWROLL_METHOD(CashController, AddCash), SNOWROLL_METHOD(CashController, RemoveCash),
                   SNOWROLL_METHOD(CashController, BindLabels)})

}  // namespace snowroll
