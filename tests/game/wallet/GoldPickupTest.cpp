/*
 * Walks tagged bodies into a gold coin and checks the pay, the coin's own state and its burst.
 * MakeCoin() builds on the wallets of WalletFixture, so a pickup shows up in the live gold
 * balance, and Body() supplies the collider that enters the coin's trigger. Time passes only
 * through Frames() and RunFor(), so trigger contacts and the burst's timer move on only when a
 * test ticks the world.
 */
#include <ostream>
#include <string>

#include "game/wallet/WalletFixture.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "screens/GamePlayUIController.h"
#include "support/CaseName.h"
#include "wallet/Gold.h"

namespace snowroll {
namespace {

using test::WalletFixture;

// A coin at the origin with its mesh and its burst (which has a child effect),
// the completion screen's gold label, and a body of some tag that walks in.
class GoldPickupTest : public WalletFixture {
protected:
    void MakeCoin() {
        MakeWallets();
        GameObject& canvas = Make("Canvas");
        ui = &canvas.AddComponent<GamePlayUIController>();
        goldText = &Make("GoldText", &canvas).AddComponent<Text>();
        // A marker text that no payout would write, so a label left alone can be told from one
        // rewritten with the same number.
        goldText->text = "untouched";
        ui->GoldText = goldText;

        GameObject& coin = Make("Coin");
        volume = &coin.AddComponent<SphereCollider>();
        volume->isTrigger = true;
        pickup = &coin.AddComponent<Gold>();
        mesh = &Make("Mesh", &coin).AddComponent<MeshRenderer>();
        burst = &Make("Burst", &coin).AddComponent<ParticleSystem>();
        // Both effects loop, so neither runs out by itself and a stop seen later must come from
        // the coin.
        burst->loop = true;
        sparks = &Make("Sparks", &burst->gameObject()).AddComponent<ParticleSystem>();
        sparks->loop = true;
        pickup->Renderer = mesh;
        pickup->PS = burst;
    }

    GameObject& Body(const char* tag) {
        GameObject& body = Make("Body");
        body.SetTag(tag);
        body.AddComponent<MovableBody>();
        body.AddComponent<SphereCollider>();
        // Starts outside the coin's trigger, so the contact begins only when a test moves the body
        // in.
        body.transform().SetPosition({0, 0, -5});
        return body;
    }

    // In, out and in again: a coin pays only the first time.
    void WalkThroughTwice(GameObject& body) {
        for (const float z : {-5.0f, 0.0f, -5.0f, 0.0f}) {
            body.transform().SetPosition({0, 0, z});
            // A few frames at each spot let physics report the enter or exit before the next move.
            Frames(3);
        }
    }

    GamePlayUIController* ui = nullptr;
    Text* goldText = nullptr;
    SphereCollider* volume = nullptr;
    Gold* pickup = nullptr;
    MeshRenderer* mesh = nullptr;
    ParticleSystem* burst = nullptr;
    ParticleSystem* sparks = nullptr;
};

struct TakerCase {
    const char* tag;
    bool pays;
    const char* completionLabel;  // what the completion screen's gold label then shows
};

// Found by the test library through the argument's namespace, so a failing case prints its tag
// instead of raw bytes.
void PrintTo(const TakerCase& c, std::ostream* os) { *os << c.tag; }

class GoldPickupTakerTest : public GoldPickupTest, public ::testing::WithParamInterface<TakerCase> {};

TEST_P(GoldPickupTakerTest, OnlyTheRacersTagsTakeTheCoinOnceAndOnlyThePlayerWritesTheCompletionLabel) {
    const TakerCase& c = GetParam();
    MakeCoin();
    // Starting from 6 keeps the balance apart from the level's count: one coin gives 7 and 1, a
    // second payment would give 8 and 2.
    gold->SetGold(6);
    gold->levelGold = 0;
    WalkThroughTwice(Body(c.tag));

    EXPECT_EQ(gold->Gold(), c.pays ? 7 : 6);
    EXPECT_EQ(gold->levelGold, c.pays ? 1 : 0);
    EXPECT_EQ(goldText->text, c.completionLabel);
    EXPECT_EQ(volume->enabled(), !c.pays);
    EXPECT_EQ(mesh->enabled(), !c.pays);
    EXPECT_EQ(burst->playCount(), c.pays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Takers, GoldPickupTakerTest,
                         ::testing::Values(TakerCase{"Player", true, "07"},
                                           TakerCase{"ControlledAgent", true, "untouched"},
                                           TakerCase{"AI", false, "untouched"}),
                         [](const auto& testCase) { return test::CaseName(testCase.param.tag); });

TEST_F(GoldPickupTest, TheBurstStopsWithItsChildrenHalfASecondAfterTheCoinIsTaken) {
    MakeCoin();
    sparks->Play();
    Body("Player").transform().SetPosition({0, 0, 0});
    Frames(2);
    ASSERT_TRUE(burst->isPlaying());
    // With the two frames above this is about 0.48 s, just short of the half second; the next 0.1
    // s passes it.
    RunFor(0.45);
    EXPECT_TRUE(burst->isPlaying());
    RunFor(0.1);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(burst->clearCount(), 1);
    EXPECT_EQ(sparks->clearCount(), 1);
}

TEST_F(GoldPickupTest, TheCoinTurnsAFixedStepEachFrameWhateverTheFramesLength) {
    MakeCoin();
    Frames(1);
    const float before = pickup->transform().localEulerAngles().y;
    // Five frames at 5 degrees each give 25, although they last 1/60 s and 0.1 s; a turn scaled by
    // frame time would split unevenly between them.
    Frames(3, 1.0f / 60);
    Frames(2, 0.1f);
    EXPECT_NEAR(pickup->transform().localEulerAngles().y - before, 25, 1e-3);
}

}  // namespace
}  // namespace snowroll
