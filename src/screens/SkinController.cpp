/*
 * Keeps the worn skin's number in saved data and turns it into visible models.
 * SetCurrentSkinNumber, which OnSkinSelect calls, stores a number and runs ApplySkins; Start runs
 * that once too. ApplySkins reaches the player and rivals through GameController::Instance. It
 * uses the order of the player's models both to find a skin by position and as its shuffle buffer,
 * so it has to end with them in skin order again.
 */
#include "screens/SkinController.h"

#include <array>
#include <string>

#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "match/GameController.h"
#include "match/SavedKeys.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"

namespace snowroll {
namespace {

constexpr int kSeededSkins = 10;
constexpr float kCharacterSpeed = 2;

// Wears the model named `skin` among a rival's models and hides the others.
void DressRival(AIController& rival, const std::string& skin) {
    GameObject* models = rival.AllCharacters.Get();
    if (!models) {
        Log::Error("SkinController: rival {} has no AllCharacters to dress", rival.name());
        return;
    }
    bool found = false;
    for (const auto& model : models->children()) {
        const bool worn = model->name() == skin;
        model->SetActive(worn);
        if (!worn) continue;
        found = true;
        // The rival's animator must follow the visible model, or later animation would play on a
        // hidden one.
        rival._animator = model->GetComponent<Animator>();
        if (Animator* animator = rival._animator.Get()) animator->speed = kCharacterSpeed;
    }
    if (!found) Log::Error("SkinController: rival {} has no skin model named \"{}\"", rival.name(), skin);
}

}  // namespace

SkinController* SkinController::Instance = nullptr;

void SkinController::Awake() {
    Instance = this;
    // Version is set last, so a seeding cut short runs again at the next start, while later starts
    // leave unlocked skins alone.
    if (saved::Version.Get() != 0) return;
    for (int skin = 1; skin <= kSeededSkins; ++skin) saved::PlayerSkinIsLocked(skin).Set(true);
    for (int skin = 1; skin <= kSeededSkins; ++skin) saved::PlayerSkinIsHidden(skin).Set(true);
    saved::Version.Set(1);
}

void SkinController::Start() { ApplySkins(); }

void SkinController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int SkinController::CurrentSkinNumber() const { return saved::PlayerSkinNumber.Get(); }

void SkinController::SetCurrentSkinNumber(int skin) {
    saved::PlayerSkinNumber.Set(skin);
    ApplySkins();
}

void SkinController::OnSkinSelect(int SkinNumber) { SetCurrentSkinNumber(SkinNumber); }

void SkinController::ApplySkins() {
    GameController* game = GameController::Instance;
    PlayerController* player = game ? game->playerController.Get() : nullptr;
    GameObject* holder = player ? player->AllCharacters.Get() : nullptr;
    if (!holder) {
        Log::Error("SkinController on {}: no player's AllCharacters to dress", name());
        return;
    }
    const int count = holder->childCount();
    int skin = CurrentSkinNumber();
    if (skin < 0 || skin >= count) {
        Log::Error("SkinController on {}: skin {} is not among the {} skin models; the player wears skin 0", name(),
                   skin, count);
        // Only this dressing falls back to 0; the saved number stays as it was.
        skin = 0;
    }
    if (count == 0) return;

    // 1. The player's model goes first.
    for (const auto& model : holder->children()) model->SetActive(false);
    GameObject& worn = *holder->GetChild(skin);
    worn.SetActive(true);
    player->_animator = worn.GetComponent<Animator>();
    if (Animator* animator = player->_animator.Get()) animator->speed = kCharacterSpeed;
    // At position 0 the worn model is out of reach of the draws below, which begin at position 1.
    worn.SetSiblingIndex(0);

    // 2. Three different others, drawn from the rest, for blue, green and yellow.
    const std::array<AIController*, 3> rivals{game->blueAI.Get(), game->greenAI.Get(), game->YellowAI.Get()};
    if (count < 1 + static_cast<int>(rivals.size())) {
        Log::Error("SkinController on {}: {} skin models are too few to dress three rivals apart", name(), count);
    } else {
        for (int k = 1; k <= static_cast<int>(rivals.size()); ++k) {
            // Each draw takes from position k upwards, so the models already at 0 to k - 1 cannot
            // come up again. With five models and skin 2 worn the order is 2, 0, 1, 3, 4; drawing
            // position 3 for k = 1 gives blue skin 3 and the order 2, 3, 0, 1, 4, and k = 2 then
            // draws from positions 2 to 4.
            holder->GetChild(Random::LooksRange(k, count))->SetSiblingIndex(k);
            if (AIController* rival = rivals[static_cast<size_t>(k - 1)])
                DressRival(*rival, holder->GetChild(k)->name());
        }
    }

    // 3. Back in skin order.
    for (int p = count - 1; p >= 1; --p) {
        const std::string wanted = std::to_string(p);
        if (GameObject* model = holder->FindChild(wanted))
            model->SetSiblingIndex(p);
        else
            Log::Error("SkinController on {}: no skin model named \"{}\"", name(), wanted);
    }
}

SNOWROLL_REGISTER(SkinController, {}, {SNOWROLL_METHOD(SkinController, OnSkinSelect)})

}  // namespace snowroll
