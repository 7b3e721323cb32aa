/*
 * Stores a new balance at once and lets a 0.3 s tween carry the labels from the old number to the
 * new. Adding and removing go through SetGold; adding also counts towards levelGold, which
 * removing leaves as it is. The live wallet, claimed in Awake, binds its labels again after each
 * scene load.
 */
#include "wallet/GoldController.h"

#include "host/scene/SceneManager.h"
#include "host/tween/Tween.h"
#include "match/SavedKeys.h"
#include "wallet/Balance.h"
#include "wallet/WalletLabels.h"

namespace snowroll {
namespace {

constexpr float kLabelTweenSeconds = 0.3f;
constexpr int kGoldDigits = 3;

}  // namespace

GoldController* GoldController::Instance = nullptr;

int GoldController::Gold() const { return saved::Gold.Get(); }

void GoldController::SetGold(int value) {
    // Read before the store below overwrites it, as the tween starts from it.
    const int old = saved::Gold.Get();
    const int balance = wallet::StoredBalance(value);
    // A change while an earlier tween runs starts another beside it: the one
    // that ends last leaves its end value on the labels.
    Tweens::Value(*this, static_cast<float>(old), static_cast<float>(balance), kLabelTweenSeconds)
        .OnUpdate([this](float shown) { UpdateGoldUI(shown); });
    saved::Gold.Set(balance);
}

void GoldController::AddGold(int newGold) {
    SetGold(wallet::SaturatingAdd(Gold(), newGold));
    // Counts the amount asked for, even when the balance itself has reached its cap.
    levelGold = wallet::SaturatingAdd(levelGold, newGold);
}

void GoldController::AddGoldOnWatchVideo(int quantity) { AddGold(quantity); }

void GoldController::RemoveGold(int newGold) { SetGold(wallet::SaturatingSub(Gold(), newGold)); }

// Tween values can be fractions and get truncated: 11.7 on the way from 10 to 12 shows as 011.
void GoldController::UpdateGoldUI(float value) {
    wallet::WriteLabels(wallet::Padded(value, kGoldDigits), {GeneralGoldText, PanelGoldText});
}

// Passes on Texts as it stands; unlike the cash wallet, it does no search by tag here.
void GoldController::BindLabels() {
    wallet::BindLabels("GoldController", Texts, {GeneralGoldText, PanelGoldText});
    UpdateGoldUI(static_cast<float>(Gold()));
}

// The first wallet stays the live one; a later one removes itself.
void GoldController::Awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(this);
        return;
    }
    Instance = this;
    levelGold = 0;
}

void GoldController::OnEnable() {
    // A surplus wallet stays unsubscribed, so that one wallet binds the labels.
    if (Instance != this) return;
    sceneLoadedHandler_ = SceneManager::AddSceneLoaded([this](Scene&, LoadSceneMode) { BindLabels(); });
}

void GoldController::OnDisable() { SceneManager::RemoveSceneLoaded(sceneLoadedHandler_); }

void GoldController::OnDestroy() {
    // Guarded because a surplus wallet can be destroyed while the live one is in use.
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(GoldController, {SNOWROLL_FIELD(GoldController, Texts), SNOWROLL_FIELD(GoldController, levelGold)},
                  {SNOWROLL_METHOD(GoldController, AddGold), SNOWROLL_METHOD(GoldController, AddGoldOnWatchVideo),
                   SNOWROLL_METHOD(GoldController, RemoveGold), SNOWROLL_METHOD(GoldController, BindLabels)})

}  // namespace snowroll
