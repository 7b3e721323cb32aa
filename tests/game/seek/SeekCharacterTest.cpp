// The automatic player and the big enemies: wandering between targets while
// the match is in play, the model chosen by the saved index, the cage, and
// the manager's choice and placing of the enemies.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/seek/SeekFixture.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "match/SavedKeys.h"
#include "seek/AllBigEnemiesManager.h"
#include "seek/AutoPlayerController.h"
#include "seek/BigEnemyController.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

class SeekCharacterTest : public SeekFixture {
protected:
    // Dresses the fixture's character as a big enemy by child index: 0 becomes the detection
    // object, 1 holds the animator and 2 becomes the cage. The order in which Character makes its
    // children therefore matters here. Character has already switched the cage off; the detection
    // object is switched off below, so that a test can see EnableBigEnemy turn it on.
    BigEnemyController& Enemy(const std::string& name, Vector3 at) {
        GameObject& e = Character(name, at);
        auto& enemy = e.AddComponent<BigEnemyController>();
        enemy.agent = &AgentOf(e);
        enemy.animator = &BodyOf(e);
        enemy.DetectionObject = e.GetChild(0);
        enemy.Cage = e.GetChild(2);
        enemy.DetectionObject->SetActive(false);
        return enemy;
    }
};

TEST_F(SeekCharacterTest, AWandererAlternatesBetweenTwoTargetsAndStopsChoosingWhenPaused) {
    const Vector3 a{-4, 0, 0}, b{4, 0, 0};
    Target(a);
    Target(b);
    BigEnemyController& enemy = Enemy("Enemy", {0, 0, -3});
    Frames(1);
    enemy.EnableBigEnemy();
    EXPECT_TRUE(enemy.DetectionObject->activeSelf());
    EXPECT_EQ(enemy.agent->speed, 4.0f);
    EXPECT_TRUE(enemy.animator->GetBool("Walk"));

    // The first entry is the goal that EnableBigEnemy chose by itself, so the loop has five more
    // to collect. With just two targets, six goals each unlike the one before mean strict
    // alternation. The frame limit ends the loop if the enemy stops choosing, and the size check
    // then fails.
    std::vector<Vector3> goals{enemy.agent->destination()};
    bool stoodAtEachGoal = true;
    for (int frame = 0; frame < 30 * 60 && goals.size() < 6; ++frame) {
        // Read before the frame runs, because the frame that picks a new goal may also start the
        // next walk and set the flag again.
        const bool walking = enemy.animator->GetBool("Walk");
        Frames(1);
        if (enemy.agent->destination() != goals.back()) {
            // It stood still at the last goal before choosing again.
            stoodAtEachGoal =
                stoodAtEachGoal && !walking && glm::distance(enemy.transform().position(), goals.back()) < 0.2f;
            goals.push_back(enemy.agent->destination());
        }
    }
    ASSERT_EQ(goals.size(), 6u);
    for (size_t i = 1; i < goals.size(); ++i) EXPECT_NE(goals[i], goals[i - 1]) << "goal " << i;
    EXPECT_TRUE(stoodAtEachGoal);

    // Paused on the way, it finishes that walk and chooses no other.
    RunFor(0.5);
    // The targets are 8 m apart and the speed is 4, so a walk takes about two seconds and half a
    // second leaves the enemy well short of its goal. The twelve seconds that follow cover the
    // rest of that walk and leave time in which a further choice would show.
    game->GameMode = Mode::Pause;
    const Vector3 last = enemy.agent->destination();
    RunFor(12);
    EXPECT_EQ(enemy.agent->destination(), last);
    EXPECT_LT(glm::distance(enemy.transform().position(), last), 0.2f);
    EXPECT_FALSE(enemy.animator->GetBool("Walk"));
    // The wandering routine has ended; it is not left waiting for the pause to be lifted.
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

TEST_F(SeekCharacterTest, ACaughtEnemyStandsInACageThatOvershootsAndSettles) {
    Target({-8, 0, 0});
    Target({8, 0, 0});
    BigEnemyController& enemy = Enemy("Enemy", {0, 0, 0});
    Frames(1);
    enemy.EnableBigEnemy();
    // Caught while it stands at a target, about to choose the next.
    RunFor(1.5);
    // The first walk is 8 m, about two seconds at speed 4, so the enemy is still walking after 1.5
    // seconds. Stepping frame by frame from there stops at the first frame it stands, before the
    // next goal is chosen.
    for (int frame = 0; frame < 600 && enemy.animator->GetBool("Walk"); ++frame) Frames(1);
    ASSERT_FALSE(enemy.animator->GetBool("Walk"));

    enemy.MakeStuck();
    EXPECT_TRUE(enemy.Cage->activeSelf());
    EXPECT_FALSE(enemy.DetectionObject->activeSelf());
    EXPECT_FALSE(enemy.animator->GetBool("Walk"));
    // MakeStuck shows the cage at scale zero in the same call, and the growth belongs to the
    // frames after it.
    EXPECT_EQ(enemy.Cage->transform().localScale(), Vector3(0));
    // The peak is passed between two frames of the growth, so it has to be sampled on the way; the
    // final scale alone cannot show it. After forty frames the scale must equal the constant
    // exactly, which means the animation has landed and not merely come close.
    float largest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        largest = std::max(largest, enemy.Cage->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.5f);  // the overshoot
    EXPECT_EQ(enemy.Cage->transform().localScale(), Vector3(BigEnemyController::kCageScale));

    // Its wandering is over: it never walks off, out of its cage.
    const Vector3 caught = enemy.transform().position();
    // Both results are kept over the whole ten seconds, so an enemy that walked off and came back
    // would still be noticed. The 0.3 allowed below leaves room for a small drift on the spot.
    float furthest = 0;
    bool walked = false;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Frames(1);
        furthest = std::max(furthest, glm::distance(enemy.transform().position(), caught));
        walked = walked || enemy.animator->GetBool("Walk");
    }
    EXPECT_LT(furthest, 0.3f);
    EXPECT_FALSE(walked);
}

// The saved index counts from -1, so -1 shows model 0 and 1 shows model 2. Index 5 asks for model
// 6 of three, which must log an error, show no model and leave the animator unset.
TEST_F(SeekCharacterTest, TheAutomaticPlayerShowsTheModelOnePastTheSavedIndex) {
    for (const int saved : {-1, 1, 5}) {
        saved::CurrentBigEnemyIndex.Set(saved);
        GameObject& root = Make("AutoPlayer");
        // The root stays inactive until the model list is filled in, because the model is chosen
        // during activation: the checks follow SetActive(true) with no frame between.
        root.SetActive(false);
        std::vector<Ref<GameObject>> models;
        for (int i = 0; i < 3; ++i) {
            GameObject& model = Make(("Model" + std::to_string(i)).c_str(), &root);
            model.AddComponent<Animator>();
            model.SetActive(false);
            models.emplace_back(&model);
        }
        auto& player = root.AddComponent<AutoPlayerController>();
        player.charactersList = models;
        LogCapture log;
        root.SetActive(true);
        EXPECT_EQ(AutoPlayerController::Instance, &player);
        // The sum is made as an int before the cast, so -1 becomes 0 and does not wrap round.
        const size_t shown = static_cast<size_t>(saved + 1);
        for (size_t i = 0; i < models.size(); ++i)
            EXPECT_EQ(models[i]->activeSelf(), i == shown) << "index " << saved << ", model " << i;
        if (shown < models.size()) {
            EXPECT_EQ(player.animator.Get(), models[shown]->GetComponent<Animator>());
        } else {
            EXPECT_TRUE(log.ContainsError("no character model 6 among 3"));
            EXPECT_FALSE(player.animator);
        }
        // Deactivating alone must clear Instance, so it is checked before the root is destroyed.
        // The frame after that lets the old player go before the next pass builds another.
        root.SetActive(false);
        EXPECT_EQ(AutoPlayerController::Instance, nullptr);
        GameObject::Destroy(&root);
        Frames(1);
    }
}

struct ChoiceCase {
    const char* name;
    int savedIndex;
    int enemiesWanted;
    int highestFirst;  // the first chosen is among 0 to this
    // When false, no enemy is moved or switched on, even if one was chosen and stands in
    // AllEnemies.
    bool placesTwo;
};

class BigEnemyChoiceTest : public SeekFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BigEnemyChoiceTest, ChoosesFromTheFirstEnemiesUpToTheIndexAndPlacesNeighbours) {
    const ChoiceCase& c = GetParam();
    saved::CurrentBigEnemyIndex.Set(c.savedIndex);
    GameObject& placements = Make("Placements");
    for (int i = 0; i < 2; ++i) {
        GameObject& p = Make(("Place" + std::to_string(i)).c_str(), &placements);
        // Place 0 lies at x = -1.5 turned by 90 degrees, place 1 at x = 1.5 turned by 180. Neither
        // matches the origin or a zero turn, so an enemy that was never placed cannot pass for a
        // placed one.
        p.transform().SetPosition({static_cast<float>(i) * 3 - 1.5f, 0, 5});
        p.transform().SetLocalEulerAngles({0, 90.0f * static_cast<float>(i + 1), 0});
    }
    std::set<int> firsts;
    // One seed shows one draw, so the first choices are gathered over 24 of them. With four
    // equally likely enemies, a given one is missed about once in a thousand such runs (0.75 to
    // the 24th), and fixed seeds make the outcome repeatable.
    for (uint32_t seed = 0; seed < 24; ++seed) {
        Random::InitState(seed);
        GameObject& root = Make("Enemies");
        std::vector<Ref<GameObject>> enemies;
        for (int i = 0; i < 4; ++i) {
            GameObject& e = Make(("Enemy" + std::to_string(i)).c_str(), &root);
            e.AddComponent<BigEnemyController>();
            e.SetActive(false);
            enemies.emplace_back(&e);
        }
        GameObject& holder = Make("Manager");
        // As with the player, the manager chooses while it is activated, so the seed, the saved
        // index and its fields must all be set before that.
        holder.SetActive(false);
        auto& manager = holder.AddComponent<AllBigEnemiesManager>();
        manager.currentNumberOfEnemies = c.enemiesWanted;
        manager.BigEnemies = enemies;
        manager.PlacementsObject = &placements;
        holder.SetActive(true);

        if (c.savedIndex == -1) {
            EXPECT_EQ(AllBigEnemiesManager::Instance, nullptr);
            EXPECT_TRUE(manager.AllEnemies.empty());
        } else {
            EXPECT_EQ(AllBigEnemiesManager::Instance, &manager);
            ASSERT_EQ(manager.AllEnemies.size(), c.placesTwo ? 2u : 1u);
            // Looks up the position of the first chosen enemy in the list; the search relies on
            // the manager choosing from that same list.
            int first = 0;
            while (enemies[static_cast<size_t>(first)] != manager.AllEnemies[0]) first++;
            firsts.insert(first);
            EXPECT_LE(first, c.highestFirst);
            EXPECT_EQ(manager.MainEnemy.Get(), enemies[static_cast<size_t>(first)]->GetComponent<BigEnemyController>());
            if (c.placesTwo) {
                // The second enemy is the neighbour below the first: 3 brings 2 and 1 brings 0.
                // Enemy 0 has none below, so it brings 1.
                EXPECT_EQ(manager.AllEnemies[1], enemies[first == 0 ? 1u : static_cast<size_t>(first - 1)]);
                for (size_t i = 0; i < 2; ++i) {
                    GameObject& e = *manager.AllEnemies[i];
                    EXPECT_TRUE(e.activeSelf());
                    EXPECT_EQ(e.transform().position(),
                              placements.GetChild(static_cast<int>(i))->transform().position());
                    EXPECT_NEAR(e.transform().localEulerAngles().y, 90.0f * static_cast<float>(i + 1), 0.01f);
                }
            }
        }
        // Left alone, every enemy stays where and as it was.
        for (const Ref<GameObject>& e : enemies) {
            // Where two are placed, those two have moved and were checked above, so this check is
            // left out for the whole row.
            if (c.placesTwo) break;
            EXPECT_FALSE(e->activeSelf());
            EXPECT_EQ(e->transform().position(), Vector3(0));
        }
        GameObject::Destroy(&root);
        GameObject::Destroy(&holder);
        Frames(1);
        EXPECT_EQ(AllBigEnemiesManager::Instance, nullptr);
    }
    // No enemy is ever chosen at index -1, so the set stays empty and the sum below would not fit.
    // In the other rows each first choice lies between 0 and highestFirst, so a set of
    // highestFirst + 1 values holds them all.
    if (c.savedIndex != -1) {
        EXPECT_EQ(static_cast<int>(firsts.size()), c.highestFirst + 1) << "every allowed enemy came up";
    }
}

// With four enemies, index 3 already allows every one of them and index 9 gives the same range, 0
// to 3. Two enemies are wanted at indices 0 and 1 as well, yet nothing is placed there.
INSTANTIATE_TEST_SUITE_P(Indices, BigEnemyChoiceTest,
                         ::testing::Values(ChoiceCase{"index -1 chooses none", -1, 2, 0, false},
                                           ChoiceCase{"index 0 takes the first", 0, 2, 0, false},
                                           ChoiceCase{"index 1 takes one of two and leaves it", 1, 2, 1, false},
                                           ChoiceCase{"index 3 for one enemy leaves it", 3, 1, 3, false},
                                           ChoiceCase{"index 3 for two places neighbours", 3, 2, 3, true},
                                           ChoiceCase{"index 9 is held to the last enemy", 9, 2, 3, true}),
                         NamedCase());

}  // namespace
}  // namespace snowroll::test
