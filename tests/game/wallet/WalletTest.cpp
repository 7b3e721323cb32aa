/*
 * Checks the gold and cash wallets from the stored balance to the label text. Setting a balance
 * stores it at once, while the labels follow over later frames: gold tweens over a fixed time and
 * cash counts one unit a frame. The tests therefore read the saved value right away and tick the
 * world before reading the labels. Loading a scene binds the labels again and writes the current
 * balance to them.
 */
#include <climits>
#include <string>

#include "game/wallet/WalletFixture.h"
#include "host/core/Log.h"
#include "match/SavedKeys.h"
#include "wallet/Balance.h"

namespace snowroll {
namespace {

using test::WalletFixture;

class WalletTest : public WalletFixture {};

TEST_F(WalletTest, AFreshInstallShowsTheStartingBalancesOnEveryLabelOnceASceneHasLoaded) {
    MakeWallets();
    for (const Text* label : {goldGeneral, goldPanel}) EXPECT_EQ(label->text, "000");
    for (const Text* label : {cashGeneral, cashPanel}) EXPECT_EQ(label->text, "50000");
    EXPECT_EQ(gold->GeneralGoldText.size(), 1u);
    EXPECT_EQ(gold->PanelGoldText.size(), 1u);
    EXPECT_EQ(cash->GeneralCashText.size(), 1u);
    EXPECT_EQ(cash->PanelCashText.size(), 1u);
    EXPECT_FALSE(cash->countingCash);
}

TEST_F(WalletTest, LabelsArePaddedToThreeDigitsForGoldAndFourForCash) {
    MakeWallets();
    struct Case {
        float value;
        const char* gold;
        const char* cash;
    };
    // The fraction is cut off, not rounded: 999.9 shows as 999. The padding is a minimum width, so
    // 1234 and 50000 keep all their digits.
    for (const Case& c : {Case{7, "007", "0007"}, Case{42, "042", "0042"}, Case{250, "250", "0250"},
                          Case{999.9f, "999", "0999"}, Case{1234, "1234", "1234"}, Case{50000, "50000", "50000"}}) {
        gold->UpdateGoldUI(c.value);
        cash->UpdateCashUI(c.value);
        for (const Text* label : {goldGeneral, goldPanel}) EXPECT_EQ(label->text, c.gold) << c.value;
        for (const Text* label : {cashGeneral, cashPanel}) EXPECT_EQ(label->text, c.cash) << c.value;
    }
}

TEST_F(WalletTest, ALabelObjectWithoutAMarkerIsReportedAndLeftOut) {
    MakeWallets();
    GameObject& bare = Make("BareLabel");
    bare.AddComponent<Text>();
    gold->Texts.emplace_back(&bare);
    LogCapture log;
    SceneLoaded();
    EXPECT_TRUE(log.ContainsError("BareLabel"));
    // Still two after a second load: binding rebuilds the lists instead of adding to them, which
    // would give four.
    EXPECT_EQ(gold->GeneralGoldText.size() + gold->PanelGoldText.size(), 2u);
}

TEST_F(WalletTest, SettingGoldStoresItAndTweensTheLabelsToItInAFewTenthsOfASecond) {
    MakeWallets();
    gold->SetGold(40);
    EXPECT_EQ(saved::Gold.Get(), 40);
    // Six frames are 0.1 s, inside the tween, so the label must stand strictly between 0 and 40.
    Frames(6);
    const int midway = std::stoi(goldGeneral->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40);
    RunFor(0.3);
    EXPECT_EQ(goldGeneral->text, "040");
    EXPECT_EQ(goldPanel->text, "040");
}

TEST_F(WalletTest, ANegativeBalanceStoresZeroAndTheLabelsGoDownToIt) {
    MakeWallets();
    gold->SetGold(40);
    cash->SetCash(3);
    // Lets both displays reach 40 and 3 first, so the later zeros are the result of going down.
    RunFor(0.4);
    gold->SetGold(-5);
    cash->SetCash(-5);
    EXPECT_EQ(saved::Gold.Get(), 0);
    EXPECT_EQ(saved::Cash.Get(), 0);
    EXPECT_EQ(cash->targetCash, 0);
    RunFor(0.4);
    EXPECT_EQ(goldGeneral->text, "000");
    EXPECT_EQ(cashGeneral->text, "0000");
}

TEST_F(WalletTest, OverlappingGoldTweensLeaveTheFinalBalanceOnTheLabels) {
    MakeWallets();
    gold->AddGold(1);
    // Each wait is shorter than a tween, so the tweens towards 1, 2 and 12 overlap. An older one
    // that wrote last would leave 1 or 2 on the label.
    RunFor(0.1);
    gold->AddGold(1);
    RunFor(0.1);
    gold->AddGold(10);
    RunFor(0.5);
    EXPECT_EQ(goldGeneral->text, "012");
    EXPECT_EQ(gold->levelGold, 12);
}

TEST_F(WalletTest, AddingRaisesTheBalanceAndTheLevelsGoldRemovingOnlyTheBalance) {
    MakeWallets();
    gold->AddGold(30);
    gold->AddGoldOnWatchVideo(20);
    gold->RemoveGold(15);
    // 30 + 20 - 15 = 35, while the level's gold keeps both gains, 50. For cash the starting 50000
    // + 100 - 50100 comes to exactly 0.
    EXPECT_EQ(gold->Gold(), 35);
    EXPECT_EQ(gold->levelGold, 50);
    cash->AddCash(100);
    cash->RemoveCash(50100);
    EXPECT_EQ(cash->Cash(), 0);
}

// A balance passes through a float on its way to the store, and sums stop at
// the largest balance instead of wrapping round to a negative one (stored as 0).
TEST_F(WalletTest, BalancesRoundThroughAFloatAndSaturateInsteadOfWrapping) {
    MakeWallets();
    // 16777217 is the first whole number a float cannot hold; it rounds to 16777216.
    gold->SetGold((1 << 24) + 1);
    EXPECT_EQ(saved::Gold.Get(), 1 << 24);

    gold->SetGold(INT_MAX);
    EXPECT_EQ(gold->Gold(), wallet::kMaxBalance);
    // The level's count has its own ceiling: only 10 is left below INT_MAX, so adding 1000 stops
    // there.
    gold->levelGold = INT_MAX - 10;
    gold->AddGold(1000);
    EXPECT_EQ(gold->Gold(), wallet::kMaxBalance);
    EXPECT_EQ(gold->levelGold, INT_MAX);

    gold->SetGold(100);
    // INT_MIN has no positive counterpart in an int, so removing it must not negate it in that
    // type. Taking it away is a huge gain and ends at the ceiling.
    gold->RemoveGold(INT_MIN);
    EXPECT_EQ(gold->Gold(), wallet::kMaxBalance);
    gold->RemoveGold(INT_MAX);
    EXPECT_EQ(gold->Gold(), 0);

    cash->SetCash(INT_MAX);
    cash->AddCash(INT_MAX);
    EXPECT_EQ(cash->Cash(), wallet::kMaxBalance);
}

// Counting climbs one a frame from where the display stands and stops on the
// balance; a lower balance is counted down to instead of climbing for ever.
TEST_F(WalletTest, TheCashDisplayCountsTowardsANewBalanceEitherWayAndStopsThere) {
    MakeWallets();
    cash->SetCash(5);
    // The count starts from currentVal, still 0 here, and not from the 50000 that binding wrote on
    // the labels.
    Frames(3);
    EXPECT_EQ(cashGeneral->text, "0003");
    EXPECT_TRUE(cash->countingCash);
    Frames(2);
    EXPECT_EQ(cashGeneral->text, "0005");
    EXPECT_FALSE(cash->countingCash);

    cash->SetCash(2);
    // One a frame downwards: 5, 4, 3, 2. The ten further frames below show that it does not run
    // past the balance.
    Frames(3);
    EXPECT_EQ(cash->currentVal, 2);
    EXPECT_FALSE(cash->countingCash);
    Frames(10);
    EXPECT_EQ(cash->currentVal, 2);
    EXPECT_EQ(cashPanel->text, "0002");
}

TEST_F(WalletTest, BindingAfterASceneLoadLeavesTheCashCountingAsItIs) {
    MakeWallets();
    cash->SetCash(4);
    Frames(2);
    SceneLoaded();
    // Binding writes the full balance, 4, to the labels, but currentVal stays at the 2 reached
    // after two frames and the count is still running.
    EXPECT_EQ(cashGeneral->text, "0004");
    EXPECT_TRUE(cash->countingCash);
    EXPECT_EQ(cash->currentVal, 2);
}

TEST_F(WalletTest, ALaterWalletRemovesItselfAndTheFirstStaysLive) {
    MakeWallets();
    gold->AddGold(5);
    GameObject& second = Make("SecondWallets");
    second.AddComponent<GoldController>();
    second.AddComponent<CashController>();
    // Gives the removal of the surplus components a frame to take effect before they are looked
    // up.
    Frames(1);
    EXPECT_EQ(GoldController::Instance, gold);
    EXPECT_EQ(CashController::Instance, cash);
    EXPECT_EQ(second.GetComponent<GoldController>(), nullptr);
    EXPECT_EQ(second.GetComponent<CashController>(), nullptr);
    EXPECT_EQ(gold->levelGold, 5);
}

}  // namespace
}  // namespace snowroll
