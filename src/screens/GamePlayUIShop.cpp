// The skin shop of the gameplay interface: the entries' colours and price
// tags, buying and wearing skins, the panels that say why a skin cannot be
// taken, the two rewarded offers of those panels, and the "New" badge.
#include <charconv>
#include <limits>
#include <string>

#include "audio/Sounds.h"
#include "host/core/Log.h"
#include "match/SavedKeys.h"
#include "screens/GamePlayUIController.h"
#include "screens/SkinController.h"
#include "screens/SkinProperties.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

// Also serves as a mark: UpdateSkinValues paints hidden pictures with it, and OnSkinSelect takes a
// picture of this colour as hidden.
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
// The pay for one video watched from the shop. The main screen's offer has its own constant of the
// same name, 500, in another file's unnamed namespace.
constexpr int kExtraGold = 1000;
// A price that cannot be read is never affordable, so a broken tag gives nothing away.
constexpr int kUnreadablePrice = std::numeric_limits<int>::max();

// The parts of shop entry n, each null when the scene lacks it.
struct ShopEntry {
    // Null when the skin number is negative or past the last child; the other fields are then null
    // as well.
    GameObject* entry = nullptr;
    Image* picture = nullptr;
    Image* priceTag = nullptr;
    Text* priceLabel = nullptr;
    GameObject* mark = nullptr;
};

// Takes a null parent, so calls can be nested without checks between them. Only the upper bound is
// tested, so the index must not be negative.
GameObject* Child(GameObject* parent, int index) {
    return parent && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

template <class T>
T* ComponentOf(GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

ShopEntry EntryOf(GameObject* holder, int skin) {
    ShopEntry e;
    // Child does not reject negative numbers, so they are stopped here.
    e.entry = skin >= 0 ? Child(holder, skin) : nullptr;
    if (!e.entry) return e;
    e.picture = ComponentOf<Image>(Child(Child(e.entry, 0), 0));
    GameObject* tag = Child(e.entry, 1);
    e.priceTag = ComponentOf<Image>(tag);
    // The label hangs under the tag: an entry without a tag has no label either, and PriceOf then
    // treats it as not for sale.
    e.priceLabel = ComponentOf<Text>(Child(tag, 0));
    e.mark = Child(e.entry, 2);
    return e;
}

int PriceOf(const ShopEntry& e, int skin) {
    if (!e.priceLabel) {
        Log::Error("GamePlayUIController: shop entry {} has no price label", skin);
        return kUnreadablePrice;
    }
    const std::string& text = e.priceLabel->text;
    int price = 0;
    // The whole text has to be digits with at most a leading minus. "1500" gives 1500, but "1,500"
    // stops at the comma with 1 in price, and the check on end turns it down.
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), price);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size()) {
        Log::Error("GamePlayUIController: shop entry {} is priced \"{}\", not a number; it is not for sale", skin,
                   text);
        return kUnreadablePrice;
    }
    return price;
}

// Prefers the live wallet and falls back to the saved amount. Charge chooses in the same way, so
// the balance that was compared is the one that is reduced.
int GoldBalance() { return GoldController::Instance ? GoldController::Instance->Gold() : saved::Gold.Get(); }

// Does not check whether the price can be paid; callers compare it with GoldBalance first.
void Charge(int price) {
    if (GoldController* wallet = GoldController::Instance)
        wallet->SetGold(wallet->Gold() - price);
    else
        saved::Gold.Set(std::max(saved::Gold.Get() - price, 0));
}

void Wear(int skin) {
    if (SkinController* skins = SkinController::Instance)
        skins->OnSkinSelect(skin);
    else
        Log::Error("GamePlayUIController: no skin manager to put skin {} on", skin);
}

void SetShown(const Ref<GameObject>& object, bool shown, std::string_view what) {
    if (GameObject* o = object.Get())
        o->SetActive(shown);
    else if (shown)
        Log::Error("GamePlayUIController: no {} to show", what);
}

void SwipeSound() {
    if (Sounds::Instance) Sounds::Instance->OnSwipeSound();
}
void RightClickedSound() {
    if (Sounds::Instance) Sounds::Instance->OnRightClickedSound();
}
void NotificationBarSound() {
    if (Sounds::Instance) Sounds::Instance->OnNotificationBarSound();
}

}  // namespace

// Each entry from 1 up is first painted as hidden and too dear, then corrected from the saved
// flags and the gold. With 1000 gold, revealed locked skins at 800, 1000 and 1500 give two green
// tags, one red tag and a result of 2.
int GamePlayUIController::UpdateSkinValues() {
    GameObject* holder = SkinUIContentHolder.Get();
    if (!holder) return 0;
    int affordable = 0;
    const int gold = GoldBalance();
    // Skin 0 is left out of the colouring and the count, but the mark loop below includes it.
    for (int skin = 1; skin < holder->childCount(); ++skin) {
        const ShopEntry e = EntryOf(holder, skin);
        if (e.picture) e.picture->color = kBlack;
        if (e.priceTag) {
            e.priceTag->color = kRed;
            // An earlier pass may have switched the tag off for an owned skin, so it is switched
            // on again before the flags are read.
            e.priceTag->gameObject().SetActive(true);
        }
        // A hidden skin stays black with a red tag and is not counted, however much gold there is.
        if (saved::PlayerSkinIsHidden(skin, false).Get()) continue;
        if (e.picture) e.picture->color = kWhite;
        if (!saved::PlayerSkinIsLocked(skin).Get()) {
            if (e.priceTag) e.priceTag->gameObject().SetActive(false);
            continue;
        }
        // A price equal to the balance is affordable. An unreadable price is the largest int, so
        // its tag stays red.
        if (gold < PriceOf(e, skin)) continue;
        if (e.priceTag) e.priceTag->color = kGreen;
        ++affordable;
    }
    // All marks are cleared before one is set, so the skin worn before does not keep its mark.
    for (int skin = 0; skin < holder->childCount(); ++skin)
        if (GameObject* mark = EntryOf(holder, skin).mark) mark->SetActive(false);
    const int worn =
        SkinController::Instance ? SkinController::Instance->CurrentSkinNumber() : saved::PlayerSkinNumber.Get();
    // A worn number outside the holder yields an empty entry, and no mark is shown.
    if (GameObject* mark = EntryOf(holder, worn).mark) mark->SetActive(true);
    return affordable;
}

// Counting also repaints the shop, because both are done by UpdateSkinValues. Without a content
// holder the count is 0 and the badge is hidden.
void GamePlayUIController::ShowNewBadge() {
    const int count = UpdateSkinValues();
    if (Image* badge = New.Get()) badge->gameObject().SetActive(count != 0);
    if (Text* label = NewText.Get(); label && count != 0) label->text = std::to_string(count);
}

void GamePlayUIController::OnSkinPanelOpen() {
    SetShown(SkinPanel, true, "SkinPanel");
    UpdateSkinValues();
    SwipeSound();
}

void GamePlayUIController::OnSkinPanelClose() {
    SwipeSound();
    SetShown(SkinPanel, false, "SkinPanel");
    UpdateMainValues();
}

void GamePlayUIController::OnSkinSelect(int skinNumber) {
    // Stored before the branches because the video handlers run later and use it to find the entry
    // the video was watched for.
    currentlySelectedSkinIndex = skinNumber;
    if (saved::PlayerSkinIsLocked(skinNumber).Get()) {
        const ShopEntry e = EntryOf(SkinUIContentHolder.Get(), skinNumber);
        const int price = PriceOf(e, skinNumber);
        // Reads the colour from the last UpdateSkinValues, not the saved flag, so the shop must
        // have been repainted since a skin was revealed.
        if (e.picture && e.picture->color == kBlack) {
            SetShown(HiddenSkinPanel, true, "HiddenSkinPanel");
            const auto* skin = ComponentOf<SkinProperties>(e.entry);
            if (Text* label = RequiredVideoText.Get(); label && skin)
                label->text = std::to_string(skin->RequiredRewardedVideos());
        } else if (GoldBalance() < price) {
            SetShown(InsufficientCashPanel, true, "InsufficientCashPanel");
        } else {
            // With 1200 gold and a price of 1000, 200 is left. The lock is cleared right after, so
            // selecting the skin again takes the branch that wears it without paying.
            Charge(price);
            saved::PlayerSkinIsLocked(skinNumber).Set(false);
            SetShown(LockedSkinPanel, true, "LockedSkinPanel");
            Wear(skinNumber);
        }
        NotificationBarSound();
    } else {
        Wear(skinNumber);
        RightClickedSound();
    }
    // A purchase lowers the balance, which can turn other green tags red, and wearing a skin moves
    // the mark.
    UpdateSkinValues();
}

void GamePlayUIController::OnSkinPurchase(int skinNumber) {
    const ShopEntry e = EntryOf(SkinUIContentHolder.Get(), skinNumber);
    const int price = PriceOf(e, skinNumber);
    // Tested before the gold, so a hidden skin cannot be bought even when the balance covers its
    // price. Here the saved flag decides, not the picture's colour.
    if (saved::PlayerSkinIsHidden(skinNumber, true).Get()) {
        SetShown(HiddenSkinPanel, true, "HiddenSkinPanel");
        const auto* skin = ComponentOf<SkinProperties>(e.entry);
        if (Text* label = RequiredVideoText.Get(); label && skin)
            label->text = std::to_string(skin->RequiredRewardedVideos());
        NotificationBarSound();
    } else if (GoldBalance() >= price) {
        // Bought, not worn; a skin already owned is not paid for again.
        if (saved::PlayerSkinIsLocked(skinNumber).Get()) {
            Charge(price);
            saved::PlayerSkinIsLocked(skinNumber).Set(false);
        }
        RightClickedSound();
    } else {
        SetShown(InsufficientCashPanel, true, "InsufficientCashPanel");
        NotificationBarSound();
    }
    UpdateSkinValues();
}

void GamePlayUIController::OnWatchingExtra1000Coins() {
    OfferRewardedVideo("RV_OnWatchingExtra1000Coins", &GamePlayUIController::OnSuccessfullyWatchingExtra1000Coins);
}

void GamePlayUIController::OnSuccessfullyWatchingExtra1000Coins() {
    if (GoldController* wallet = GoldController::Instance)
        wallet->AddGold(kExtraGold);
    else
        Log::Error("GamePlayUIController: no gold wallet to pay the video's {} gold into", kExtraGold);
    const ShopEntry e = EntryOf(SkinUIContentHolder.Get(), currentlySelectedSkinIndex);
    // One video may not be enough. For a price of 2500, 1200 gold becomes 2200 and the panel
    // stays; the next video makes it 3200 and the panel closes.
    if (GoldBalance() >= PriceOf(e, currentlySelectedSkinIndex))
        SetShown(InsufficientCashPanel, false, "InsufficientCashPanel");
    UpdateSkinValues();
}

void GamePlayUIController::OnWatchingExtraSkin() {
    OfferRewardedVideo("RV_OnWatchingExtraSkin", &GamePlayUIController::OnSuccessfullyWatchingExtraSkin);
}

// Counts one video towards the selected skin. From 2 the label changes to 1; the next video brings
// it to 0, which reveals and unlocks the skin without charging gold or wearing it.
void GamePlayUIController::OnSuccessfullyWatchingExtraSkin() {
    const int skinNumber = currentlySelectedSkinIndex;
    const ShopEntry e = EntryOf(SkinUIContentHolder.Get(), skinNumber);
    auto* skin = ComponentOf<SkinProperties>(e.entry);
    if (!skin) {
        Log::Error("GamePlayUIController: shop entry {} has no SkinProperties to count the video towards", skinNumber);
        return;
    }
    skin->SetRequiredRewardedVideos(skin->RequiredRewardedVideos() - 1);
    // Read back after the write, so the decision and the label use the value SkinProperties
    // reports.
    const int left = skin->RequiredRewardedVideos();
    if (left <= 0) {
        // The flags are saved under the entry's own index, while the entry was found by its
        // position, so the two numbers have to agree.
        saved::PlayerSkinIsHidden(skin->index).Set(false);
        saved::PlayerSkinIsLocked(skin->index).Set(false);
        SetShown(HiddenSkinPanel, false, "HiddenSkinPanel");
    } else if (Text* label = RequiredVideoText.Get()) {
        label->text = std::to_string(left);
    }
    UpdateSkinValues();
}

// Registers the shop's fields and methods. Entries refer to the members themselves, so renaming
// one means changing its line here too.
SNOWROLL_REGISTER(
    GamePlayUIController,
    {SNOWROLL_FIELD(GamePlayUIController, SkinPanel), SNOWROLL_FIELD(GamePlayUIController, LockedSkinPanel),
     SNOWROLL_FIELD(GamePlayUIController, HiddenSkinPanel), SNOWROLL_FIELD(GamePlayUIController, InsufficientCashPanel),
     SNOWROLL_FIELD(GamePlayUIController, SkinUIContentHolder), SNOWROLL_FIELD(GamePlayUIController, ExtraCoinButton),
     SNOWROLL_FIELD(GamePlayUIController, ExtraSkinButton), SNOWROLL_FIELD(GamePlayUIController, RequiredVideoText),
     SNOWROLL_FIELD(GamePlayUIController, currentlySelectedSkinIndex), SNOWROLL_FIELD(GamePlayUIController, New),
     SNOWROLL_FIELD(GamePlayUIController, NewText)},
    {SNOWROLL_METHOD(GamePlayUIController, UpdateSkinValues), SNOWROLL_METHOD(GamePlayUIController, OnSkinPanelOpen),
     SNOWROLL_METHOD(GamePlayUIController, OnSkinPanelClose), SNOWROLL_METHOD(GamePlayUIController, OnSkinSelect),
     SNOWROLL_METHOD(GamePlayUIController, OnSkinPurchase),
     SNOWROLL_METHOD(GamePlayUIController, OnWatchingExtra1000Coins),
     SNOWROLL_METHOD(GamePlayUIController, OnSuccessfullyWatchingExtra1000Coins),
     SNOWROLL_METHOD(GamePlayUIController, OnWatchingExtraSkin),
     SNOWROLL_METHOD(GamePlayUIController, OnSuccessfullyWatchingExtraSkin)})

}  // namespace snowroll
