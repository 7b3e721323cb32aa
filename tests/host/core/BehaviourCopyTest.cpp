// A copied behaviour is a definition: it keeps every field of the original and
// none of its life, so it comes to life on its own in its new object.
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

class Diary : public Behaviour {
    SNOWROLL_BEHAVIOUR(Diary)
public:
    std::string label;
    std::vector<std::string>* entries = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }

private:
    void Note(const char* what) {
        if (entries) entries->push_back(label + "." + what);
    }
};
SNOWROLL_REGISTER(Diary, {}, {})

class BehaviourCopyTest : public test::WorldFixture {};

TEST_F(BehaviourCopyTest, ACopyOfALiveBehaviourComesToLifeOnItsOwn) {
    std::vector<std::string> entries;
    GameObject& original = Make("Original");
    auto& diary = original.AddComponent<Diary>();
    diary.label = "a";
    diary.entries = &entries;
    Frames(1);
    diary.label = "b";
    diary.SetEnabled(false);
    entries.clear();

    GameObject& copy = GameObject::Instantiate(original);
    auto* copied = copy.GetComponent<Diary>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(&copied->gameObject(), &copy);
    EXPECT_FALSE(copied->enabled()) << "enabled is a field, copied as it is";
    copied->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(entries, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.Update"}));
    EXPECT_EQ(world->BehaviourCount(), 2u);

    GameObject::Destroy(&original);
    Frames(1);
    entries.clear();
    Frames(1);
    EXPECT_EQ(entries, (std::vector<std::string>{"b.Update"})) << "the copy lives on without its original";
}

}  // namespace
}  // namespace snowroll
