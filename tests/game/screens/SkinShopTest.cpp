/*
 * Drives the skin shop from seeding a fresh install to buying, earning and wearing skins, and
 * checks the saved flags against what the shop shows. The fixture builds the racers' models, the
 * shop's entries and the wallet first, then adds the skin manager and runs a frame so that it
 * starts with everything in place. Tests change flags, prices or gold, call the interface's button
 * methods, and read back colours, marks, panels and worn models. A skin carries two saved flags,
 * hidden and locked, and the player owns it once both are cleared. The last test looks up the
 * interface controller's registered fields and methods by name.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/MatchFixture.h"
#include "host/anim/Animator.h"
#include "host/core/Random.h"
#include "host/core/TypeInfo.h"
#include "host/prefs/PlayerPrefs.h"
#include "match/SavedKeys.h"
#include "rivals/AIController.h"
#include "screens/SkinController.h"
#include "screens/SkinProperties.h"
#include "support/CaseName.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

using test::MatchFixture;
using test::PrintTo;

// A hidden skin's picture is black and a revealed one's white. The price tag is green when the
// skin can be bought now, and red when it is too dear or still hidden.
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// One model per skin, named "0", "1", … as the racers hold them.
GameObject& BuildModels(GameObject& parent, int skins) {
    GameObject& holder = GameObject::Create("AllCharacters", &parent);
    for (int skin = 0; skin < skins; ++skin) GameObject::Create(std::to_string(skin), &holder).AddComponent<Animator>();
    return holder;
}

// Lets a test see whether dressing a racer has left the holder's children in a different order.
std::vector<std::string> NamesInOrder(const GameObject& holder) {
    std::vector<std::string> names;
    for (const auto& child : holder.children()) names.push_back(child->name());
    return names;
}

// The one active model of a holder; empty when none or more than one is.
std::string Worn(const GameObject& holder) {
    std::string worn;
    int active = 0;
    for (const auto& child : holder.children())
        if (child->activeSelf()) {
            worn = child->name();
            ++active;
        }
    return active == 1 ? worn : "";
}

// A match whose racers hold `skins` models each, a gold wallet, the shop
// panel with one entry per skin laid out as the scene has them, and the skin
// manager, which dresses everyone as it starts.
class SkinShopTest : public MatchFixture {
protected:
    // The skin manager comes last because it dresses the racers when it starts, so the models,
    // rivals and interface have to be wired by then. With threeRivals false the yellow rival stays
    // null, which the manager has to cope with.
    void MakeShop(int skins = 11, bool threeRivals = true) {
        MakeMatch();
        wallet = &Make("Wallets").AddComponent<GoldController>();
        playerModels = &BuildModels(game->playerController->gameObject(), skins);
        game->playerController->AllCharacters = playerModels;
        for (int r = 0; r < (threeRivals ? 3 : 2); ++r) {
            // Never woken: only its models matter here.
            GameObject& root = Make("Rival");
            // Switched off before the component is added, so that adding it does not wake the
            // rival.
            root.SetActive(false);
            AIController& rival = root.AddComponent<AIController>();
            rival.AllCharacters = &BuildModels(root, skins);
            rivals.push_back(&rival);
        }
        game->blueAI = rivals[0];
        game->greenAI = rivals[1];
        game->YellowAI = threeRivals ? rivals[2] : nullptr;

        GameObject& canvas = ui->gameObject();
        shop = &Make("SkinPanel", &canvas);
        GameObject& holder = Make("SkinUIContentHolder", shop);
        for (int skin = 0; skin < skins; ++skin) {
            // Only the holder is handed to the interface, not the entries, so the nesting and
            // names below have to match what it looks for: Picture/Image, PriceTag/Price and
            // Selected.
            GameObject& entry = Make(("Entry" + std::to_string(skin)).c_str(), &holder);
            Entry e;
            e.properties = &entry.AddComponent<SkinProperties>();
            e.properties->index = skin;
            // The number of videos that earns a hidden skin; the tests count down from this 3.
            e.properties->requiredRV = 3;
            e.picture = &Make("Image", &Make("Picture", &entry)).AddComponent<Image>();
            GameObject& tag = Make("PriceTag", &entry);
            e.priceTag = &tag.AddComponent<Image>();
            e.price = &Make("Price", &tag).AddComponent<Text>();
            // The price lives in the label's text: skin 4 costs 400 unless a test writes another
            // number there.
            e.price->text = std::to_string(100 * skin);
            e.mark = &Make("Selected", &entry);
            entries.push_back(e);
        }
        shop->SetActive(false);
        auto panel = [&](const char* name) {
            GameObject& p = Make(name, &canvas);
            p.SetActive(false);
            return &p;
        };
        hiddenPanel = panel("HiddenSkinPanel");
        lockedPanel = panel("LockedSkinPanel");
        poorPanel = panel("InsufficientCashPanel");
        requiredVideos = &Make("RequiredVideoText", hiddenPanel).AddComponent<Text>();
        ui->SkinPanel = shop;
        ui->SkinUIContentHolder = &holder;
        ui->HiddenSkinPanel = hiddenPanel;
        ui->LockedSkinPanel = lockedPanel;
        ui->InsufficientCashPanel = poorPanel;
        ui->RequiredVideoText = requiredVideos;
        badge = &Make("New", &canvas).AddComponent<Image>();
        badgeText = &Make("NewText", &badge->gameObject()).AddComponent<Text>();
        ui->New = badge;
        ui->NewText = badgeText;

        skinManager = &Make("SkinManager").AddComponent<SkinController>();
        Frames(1);
    }

    // Skin n revealed by the meter and still for sale.
    static void Reveal(int skin) { saved::PlayerSkinIsHidden(skin).Set(false); }
    // An owned skin is both revealed and unlocked, so both flags have to be cleared.
    static void Own(int skin) {
        Reveal(skin);
        saved::PlayerSkinIsLocked(skin).Set(false);
    }
    // The entries sit in a panel that was inactive until now; the frame gives them their start,
    // which seeds their video counts.
    void OpenShop() {
        ui->OnSkinPanelOpen();
        Frames(1);
    }
    // Changes the text only. Tags keep their colour until the shop or the badge is refreshed, so
    // tests set prices before that.
    void SetPrice(int skin, int price) { entries[static_cast<size_t>(skin)].price->text = std::to_string(price); }

    // Pointers into the scene that the entry does not own. They have no defaults, and MakeShop
    // fills in all five before storing the entry.
    struct Entry {
        SkinProperties* properties;
        Image* picture;
        Image* priceTag;
        Text* price;
        GameObject* mark;
    };

    GoldController* wallet = nullptr;
    GameObject* playerModels = nullptr;
    // In the order blue, green, yellow; the yellow one is absent when the match has two rivals.
    std::vector<AIController*> rivals;
    GameObject* shop = nullptr;
    std::vector<Entry> entries;
    GameObject* hiddenPanel = nullptr;
    GameObject* lockedPanel = nullptr;
    GameObject* poorPanel = nullptr;
    Text* requiredVideos = nullptr;
    Image* badge = nullptr;
    Text* badgeText = nullptr;
    SkinController* skinManager = nullptr;
};

TEST_F(SkinShopTest, AFreshInstallSeedsSkins1To10HiddenAndLockedAndTheSecondStartSeedsNothing) {
    MakeShop();
    for (int skin = 1; skin <= 10; ++skin) {
        SCOPED_TRACE(skin);
        // The default of -7 is never a saved flag, so a missing key cannot pass for a seeded one.
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkinNumber" + std::to_string(skin) + "IsLocked", -7), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkinNumber" + std::to_string(skin) + "IsHidden", -7), 1);
    }
    // The neighbours on both sides of 1 to 10, and the key without a number, must not be written.
    for (const char* unseeded : {"PlayerSkinNumber0IsLocked", "PlayerSkinNumber0IsHidden", "PlayerSkinNumber11IsLocked",
                                 "PlayerSkinNumber11IsHidden", "PlayerSkinNumber"})
        EXPECT_FALSE(PlayerPrefs::HasKey(unseeded)) << unseeded;
    EXPECT_EQ(saved::Version.Get(), 1);
    EXPECT_EQ(saved::PlayerSkinNumber.Get(), 0);

    // The player's progress is left as it is on the next start.
    Own(3);
    // Three different states to survive the restart: skin 3 owned, skin 5 revealed but locked,
    // skin 4 untouched.
    Reveal(5);
    // The preferences stay while the manager goes, which is what a second start finds. The frame
    // lets the old one be gone before the new one is added.
    GameObject::Destroy(&skinManager->gameObject());
    Frames(1);
    Make("SkinManager").AddComponent<SkinController>();
    Frames(1);
    EXPECT_FALSE(saved::PlayerSkinIsLocked(3).Get());
    EXPECT_FALSE(saved::PlayerSkinIsHidden(3).Get());
    EXPECT_FALSE(saved::PlayerSkinIsHidden(5).Get());
    EXPECT_TRUE(saved::PlayerSkinIsLocked(5).Get());
    EXPECT_TRUE(saved::PlayerSkinIsHidden(4).Get());
}

class SkinDressTest : public SkinShopTest, public ::testing::WithParamInterface<bool> {};

// Five models leave four for the rivals once the player wears skin 3. Selecting the same skin 40
// times draws again each time, so rules that must hold for every draw are checked in the loop and
// the spread of the draws after it.
TEST_P(SkinDressTest, ThePlayerInSkin3DressesTheRivalsInThreeDifferentOthersAndTheHolderIsBackInOrder) {
    const bool threeRivals = GetParam();
    MakeShop(5, threeRivals);
    const size_t dressed = threeRivals ? 3 : 2;
    std::set<std::string> drawn;
    std::set<std::vector<std::string>> draws;
    for (int draw = 0; draw < 40; ++draw) {
        skinManager->SetCurrentSkinNumber(3);
        EXPECT_EQ(saved::PlayerSkinNumber.Get(), 3);
        // Models are looked up by position as well as by name, so a holder left shuffled would put
        // the wrong model on at the next selection.
        EXPECT_EQ(NamesInOrder(*playerModels), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
        ASSERT_EQ(Worn(*playerModels), "3");
        Animator* worn = playerModels->GetChild(3)->GetComponent<Animator>();
        // The racer has to animate the model it now wears, not the one it wore before.
        EXPECT_EQ(game->playerController->_animator.Get(), worn);
        EXPECT_EQ(worn->speed, 2);

        std::vector<std::string> rivalSkins;
        for (size_t r = 0; r < dressed; ++r) {
            const std::string skin = Worn(*rivals[r]->AllCharacters);
            // Stops the test here, because the lookup by name below needs a model that exists.
            ASSERT_NE(skin, "") << "rival " << r << " wears exactly one model";
            EXPECT_NE(skin, "3");
            EXPECT_EQ(rivals[r]->_animator.Get(), rivals[r]->AllCharacters->FindChild(skin)->GetComponent<Animator>());
            EXPECT_EQ(rivals[r]->_animator->speed, 2);
            rivalSkins.push_back(skin);
            drawn.insert(skin);
        }
        // A set drops repeats, so it is as large as the number of rivals only when no two wear the
        // same skin.
        EXPECT_EQ(std::set<std::string>(rivalSkins.begin(), rivalSkins.end()).size(), dressed);
        draws.insert(rivalSkins);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"0", "1", "2", "4"}));
    // Who wears what counts, so there are 4 x 3 x 2 = 24 possible draws with three rivals and 4 x
    // 3 = 12 with two. More than 5 of them in 40 draws shows that the choice is not fixed.
    EXPECT_GT(draws.size(), 5u) << "each selection draws the rivals' skins anew";
}

INSTANTIATE_TEST_SUITE_P(Rivals, SkinDressTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "ThreeRivals" : "NoYellowRival";
                         });

TEST_F(SkinShopTest, AHiddenSkinsVideosCountDownToOwningItWithoutPuttingItOn) {
    MakeShop();
    OpenShop();
    EXPECT_EQ(entries[2].properties->RequiredRewardedVideos(), 3);
    ui->OnSkinSelect(2);
    EXPECT_TRUE(hiddenPanel->activeSelf());
    EXPECT_EQ(requiredVideos->text, "3");
    EXPECT_EQ(ui->currentlySelectedSkinIndex, 2);

    // The label goes from 3 to 2 to 1, and the skin stays hidden all the while. It never shows 0,
    // since the third video closes the panel.
    for (const char* left : {"2", "1"}) {
        ui->OnSuccessfullyWatchingExtraSkin();
        EXPECT_EQ(requiredVideos->text, left);
        EXPECT_TRUE(hiddenPanel->activeSelf());
        EXPECT_TRUE(saved::PlayerSkinIsHidden(2).Get());
    }
    ui->OnSuccessfullyWatchingExtraSkin();
    EXPECT_FALSE(hiddenPanel->activeSelf());
    // The last video clears both flags, so the skin skips the stage of being revealed but for
    // sale.
    EXPECT_FALSE(saved::PlayerSkinIsHidden(2).Get());
    EXPECT_FALSE(saved::PlayerSkinIsLocked(2).Get());
    EXPECT_FALSE(entries[2].priceTag->gameObject().activeSelf());
    EXPECT_EQ(entries[2].picture->color, kWhite);
    // Earning a skin does not select it: the player keeps skin 0 and its mark, and no gold is
    // spent.
    EXPECT_EQ(saved::PlayerSkinNumber.Get(), 0);
    EXPECT_EQ(Worn(*playerModels), "0");
    EXPECT_TRUE(entries[0].mark->activeSelf());
    EXPECT_EQ(wallet->Gold(), 0);

    // The count is kept for the next match: an entry starting again seeds nothing.
    entries[3].properties->SetRequiredRewardedVideos(1);
    // A second entry with the same index shares the saved count. Had its start seeded again, the
    // count would be back at 3 instead of 1.
    auto& again = Make("Entry").AddComponent<SkinProperties>();
    again.index = 3;
    again.requiredRV = 3;
    Frames(1);
    EXPECT_EQ(entries[3].properties->RequiredRewardedVideos(), 1);
}

TEST_F(SkinShopTest, With499GoldA500SkinIsRedAndRefusedUntilThe1000GoldVideoClosesThePanelAndTurnsItGreen) {
    MakeShop();
    Reveal(5);
    SetPrice(5, 500);
    // One gold short of the price, the closest amount that must still be refused.
    wallet->SetGold(499);
    OpenShop();
    EXPECT_EQ(entries[5].picture->color, kWhite);
    EXPECT_EQ(entries[5].priceTag->color, kRed);
    ui->OnSkinSelect(5);
    EXPECT_TRUE(poorPanel->activeSelf());
    EXPECT_FALSE(lockedPanel->activeSelf());
    EXPECT_EQ(wallet->Gold(), 499);
    EXPECT_TRUE(saved::PlayerSkinIsLocked(5).Get());

    ui->OnSuccessfullyWatchingExtra1000Coins();
    EXPECT_FALSE(poorPanel->activeSelf());
    // 499 + 1000 = 1499 covers the 500, so the panel closes and the tag turns green. The skin is
    // still locked: the video pays gold but does not buy.
    EXPECT_EQ(wallet->Gold(), 1499);
    EXPECT_EQ(wallet->levelGold, 1000);
    EXPECT_EQ(entries[5].priceTag->color, kGreen);
    EXPECT_TRUE(saved::PlayerSkinIsLocked(5).Get());
}

TEST_F(SkinShopTest, The1000GoldVideoLeavesThePanelOpenWhenTheSkinStillCostsMore) {
    MakeShop();
    Reveal(5);
    SetPrice(5, 2000);
    wallet->SetGold(900);
    OpenShop();
    ui->OnSkinSelect(5);
    ui->OnSuccessfullyWatchingExtra1000Coins();
    // 900 + 1000 = 1900 is still below 2000, so the reason for the panel remains.
    EXPECT_TRUE(poorPanel->activeSelf());
    EXPECT_EQ(entries[5].priceTag->color, kRed);
}

// One of the shop's two ways to buy. The field wears says whether the first press also puts the
// skin on: a tap does, the purchase button does not.
struct BuyCase {
    const char* name;
    std::function<void(GamePlayUIController&, int)> buy;
    bool wears;
};

class SkinBuyTest : public SkinShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(SkinBuyTest, BuyingARevealedSkinChargesItsPriceOnce) {
    const BuyCase& c = GetParam();
    MakeShop();
    Reveal(4);
    SetPrice(4, 500);
    wallet->SetGold(1200);
    OpenShop();
    ASSERT_EQ(entries[4].priceTag->color, kGreen);
    c.buy(*ui, 4);
    // 1200 - 500 = 700, the same through either button.
    EXPECT_EQ(wallet->Gold(), 700);
    EXPECT_FALSE(saved::PlayerSkinIsLocked(4).Get());
    EXPECT_FALSE(entries[4].priceTag->gameObject().activeSelf());
    EXPECT_EQ(saved::PlayerSkinNumber.Get(), c.wears ? 4 : 0);
    EXPECT_EQ(Worn(*playerModels), c.wears ? "4" : "0");
    // The mark follows the worn skin, not the bought one, so after the purchase button it stays on
    // skin 0.
    EXPECT_TRUE(entries[c.wears ? 4 : 0].mark->activeSelf());
    EXPECT_FALSE(entries[c.wears ? 0 : 4].mark->activeSelf());

    // Once owned, the same buttons only put it on or leave it be.
    c.buy(*ui, 4);
    ui->OnSkinSelect(4);
    EXPECT_EQ(wallet->Gold(), 700);
    EXPECT_EQ(Worn(*playerModels), "4");
    EXPECT_TRUE(entries[4].mark->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SkinBuyTest,
    ::testing::Values(BuyCase{"tap", [](GamePlayUIController& ui, int skin) { ui.OnSkinSelect(skin); }, true},
                      BuyCase{"purchase", [](GamePlayUIController& ui, int skin) { ui.OnSkinPurchase(skin); }, false}),
    test::NamedCase());

TEST_F(SkinShopTest, APurchaseOfAHiddenSkinOrOneTooDearExplainsAndChargesNothing) {
    MakeShop();
    Reveal(6);
    SetPrice(6, 800);
    wallet->SetGold(5000);
    OpenShop();
    // With 5000 gold the price cannot be the reason for refusing, so it is the hidden flag that
    // opens the video panel.
    ui->OnSkinPurchase(2);
    EXPECT_TRUE(hiddenPanel->activeSelf());
    EXPECT_EQ(requiredVideos->text, "3");
    EXPECT_EQ(wallet->Gold(), 5000);
    // One below the price of 800, so this time the gold is the reason.
    wallet->SetGold(799);
    ui->OnSkinPurchase(6);
    EXPECT_TRUE(poorPanel->activeSelf());
    EXPECT_EQ(wallet->Gold(), 799);
    EXPECT_TRUE(saved::PlayerSkinIsLocked(6).Get());
    EXPECT_TRUE(saved::PlayerSkinIsLocked(2).Get());
}

TEST_F(SkinShopTest, TheNewBadgeCountsOnlyRevealedLockedSkinsTheGoldAffords) {
    MakeShop();
    SetPrice(1, 100);  // hidden: never counts
    Reveal(2);
    SetPrice(2, 300);
    Reveal(3);
    SetPrice(3, 5000);
    Own(4);
    SetPrice(4, 100);
    Reveal(5);
    SetPrice(5, 1000);
    wallet->SetGold(1000);
    // With 1000 gold, skins 2 (300) and 5 (1000, exactly affordable) count. Skin 1 is hidden, 3
    // costs 5000, 4 is owned, and 6 to 10 are still hidden.
    EXPECT_EQ(ui->UpdateSkinValues(), 2);
    EXPECT_EQ(entries[1].picture->color, kBlack);
    // 100 would be affordable, but a hidden skin cannot be bought, so its tag stays red.
    EXPECT_EQ(entries[1].priceTag->color, kRed);
    EXPECT_EQ(entries[3].priceTag->color, kRed);
    EXPECT_EQ(entries[2].priceTag->color, kGreen);
    EXPECT_EQ(entries[5].priceTag->color, kGreen);
    EXPECT_FALSE(entries[4].priceTag->gameObject().activeSelf());

    ui->UpdateMainValues();
    EXPECT_TRUE(badge->gameObject().activeSelf());
    EXPECT_EQ(badgeText->text, "2");
    // One below the cheapest skin for sale, so the count falls to 0 and the badge goes away.
    wallet->SetGold(299);
    ui->UpdateMainValues();
    EXPECT_FALSE(badge->gameObject().activeSelf());
}

TEST_F(SkinShopTest, ClosingTheShopRefreshesTheBadge) {
    MakeShop();
    OpenShop();
    EXPECT_TRUE(shop->activeSelf());
    // Changed while the shop is open, so the badge can only be right if closing counts again. Skin
    // 7 at 50 is the one skin that 60 gold can buy; the others from 1 to 10 are hidden.
    Reveal(7);
    SetPrice(7, 50);
    wallet->SetGold(60);
    ui->OnSkinPanelClose();
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_TRUE(badge->gameObject().activeSelf());
    EXPECT_EQ(badgeText->text, "1");
}

// The interface controller is written in several files; each registers its
// own fields and methods, and scenes and buttons reach all of them.
TEST(GamePlayUIControllerTypeTest, ScenesReachTheFieldsAndMethodsOfEveryFileOfTheController) {
    const TypeInfo* type = TypeRegistry::Find("GamePlayUIController");
    // The checks below read through this pointer, so an unregistered type has to end the test
    // here.
    ASSERT_NE(type, nullptr);
    auto hasField = [&](std::string_view name) {
        return std::ranges::any_of(type->fields, [&](const FieldInfo& f) { return f.name == name; });
    };
    auto hasMethod = [&](std::string_view name) {
        return std::ranges::any_of(type->methods, [&](const MethodInfo& m) { return m.name == name; });
    };
    // A sample of names, not the whole list. Each failure prints the name that was not found.
    for (const char* field : {"NoAdsPanel", "LevelNumberText", "SkinPanel", "SkinUIContentHolder", "NewText"})
        EXPECT_TRUE(hasField(field)) << field;
    for (const char* method : {"OnGo", "ShowScreen", "OnSkinSelect", "OnSkinPanelClose", "OnWatchingExtraSkin"})
        EXPECT_TRUE(hasMethod(method)) << method;
}

}  // namespace
}  // namespace snowroll
