/*
 * Writes small scene and template files into a temporary asset folder, or passes scene text
 * straight to the parser, and checks the objects that result. Parsing builds a tree of objects
 * outside the world and collects errors; loading through SceneManager also brings them into the
 * world, at the next frame. Probe is the component the scenes use: it has a field for each kind of
 * value under test and logs its life-cycle calls to the running test's list through g_calls. The
 * fixture sets that pointer and the asset root and resets both afterwards.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "host/core/Log.h"
#include "host/scene/AssetPath.h"
#include "host/scene/SceneManager.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

enum class Weather { Clear, Snow, Storm };

// A plain struct that scene data can fill as an element of a list. StructName and Fields describe
// it to the loader; the field list is a function-local static, built on the first call and shared
// from then on.
struct Record {
    int count = 0;
    std::string label;
    static const char* StructName() { return "Record"; }
    static const std::vector<FieldInfo>& Fields() {
        static const std::vector<FieldInfo> fields = {SNOWROLL_FIELD(Record, count), SNOWROLL_FIELD(Record, label)};
        return fields;
    }
};

// Points at the running test's list of calls. The loader creates the probes from data, so a test
// cannot hand them the list itself.
std::vector<std::string>* g_calls = nullptr;

class Probe : public Behaviour {
    SNOWROLL_BEHAVIOUR(Probe)
public:
    bool flag = false;
    int number = 0;
    float speed = 1;
    std::string text;
    Vector3 offset{0};
    // Can be given as hex text such as "#FF000080" or as a list of numbers.
    Color tint;
    Weather weather = Weather::Clear;
    // Can be given as three angles in degrees or as the four numbers of a quaternion, which must
    // not all be zero.
    Quaternion turn{1, 0, 0, 0};
    Ref<GameObject> target;
    Ref<Transform> point;
    Ref<Probe> other;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> items;
    std::vector<Record> records;

    // "find <path>": whether the object at the path is already part of the world.
    void Awake() override {
        Note("Awake");
        // "find " is five characters long, so "find Later" looks for "Later". An object counts as
        // found only if it also belongs to the current world.
        if (text.rfind("find ", 0) == 0) {
            const GameObject* found = GameObject::Find(text.substr(5));
            Note(found && found->world() == World::Current() ? "found" : "missing");
        }
    }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        // Gives entries such as "First.Awake". With no list set, nothing is logged.
        if (g_calls) g_calls->push_back(gameObject().name() + "." + what);
    }
};

}  // namespace
}  // namespace snowroll

// Gives the loader the value names that scene text may use and that its error lists, "Weather
// (Clear, Snow, Storm)". It stands at global scope with the full type name, which is why the
// namespaces are closed before it and opened again after it.
SNOWROLL_ENUM(snowroll::Weather, Clear, Snow, Storm)

namespace snowroll {
namespace {

// Makes the type known under the name "Probe" and lists the fields scene data may set. Data naming
// a field that is not listed gets "unknown field", so a new member of Probe has to be added here
// before a scene can use it.
SNOWROLL_REGISTER(Probe,
                  {SNOWROLL_FIELD(Probe, flag), SNOWROLL_FIELD(Probe, number), SNOWROLL_FIELD(Probe, speed),
                   SNOWROLL_FIELD(Probe, text), SNOWROLL_FIELD(Probe, offset), SNOWROLL_FIELD(Probe, tint),
                   SNOWROLL_FIELD(Probe, weather), SNOWROLL_FIELD(Probe, turn), SNOWROLL_FIELD(Probe, target),
                   SNOWROLL_FIELD(Probe, point), SNOWROLL_FIELD(Probe, other), SNOWROLL_FIELD(Probe, numbers),
                   SNOWROLL_FIELD(Probe, items), SNOWROLL_FIELD(Probe, records)},
                  {})

class SceneTest : public test::WorldFixture {
protected:
    // The process id keeps the folders of test processes running at the same time apart. Templates
    // are looked up in scenes/templates below the asset root, so both levels are created before
    // the root is set.
    void SetUp() override {
        WorldFixture::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("snowroll-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "scenes/templates");
        SetAssetRoot(root_);
        g_calls = &calls;
    }
    // The base class goes first, while g_calls still points to a live list, so a probe destroyed
    // during the tear-down can still log. Afterwards the global pointer and the asset root are
    // reset, so neither outlasts this fixture.
    void TearDown() override {
        WorldFixture::TearDown();
        g_calls = nullptr;
        SetAssetRoot({});
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(root_ / "scenes" / relative) << text;
    }

    std::filesystem::path root_;
    std::vector<std::string> calls;
};

TEST_F(SceneTest, FieldsOfEveryKindAndReferencesLoad) {
    Write(
        "templates/Coin.json",
        R"({"name": "Coin", "tag": "Pickup", "components": [{"type": "Probe", "fields": {"number": 5, "target": {"ref": "Coin/Glow"}}}],
                                    "children": [{"name": "Glow"}]})");
    const SceneData data = ParseSceneData(R"({"objects": [
      {"name": "Player", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Probe", "fields": {
          "flag": true, "number": 7, "speed": 2.5, "text": "hi \"there\"", "offset": [0, 3.5, -1],
          "tint": "#FF000080", "weather": "Storm", "turn": [0, 180, 0],
          "target": {"ref": "Player/Ball"}, "point": {"ref": "Camera"}, "other": {"ref": "Camera"},
          "numbers": [1, 2, 3], "items": [{"ref": "Camera"}, null], "records": [{"count": 2, "label": "a"}]}}],
       "children": [{"name": "Ball", "active": false}]},
      {"name": "Camera", "components": [{"type": "Probe", "enabled": false}]},
      {"template": "Coin", "name": "Coin1", "position": [0, 0, 10],
       "overrides": {"": {"Probe": {"speed": 9}}, "Glow": {"active": false}}}
    ]})",
                                          "Test.json", "Test", {});
    // The message after << is only evaluated when the check fails, so errors.front() is not called
    // on the empty list of a good parse.
    ASSERT_TRUE(data.ok()) << data.errors.front();
    ASSERT_EQ(data.roots.size(), 3u);
    GameObject& player = *data.roots[0];
    const Probe& p = *player.GetComponent<Probe>();
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_FLOAT_EQ(player.transform().localPosition().z, 3);
    // A turn of 90 degrees about y swings forward from the z axis to the x axis. The sine and
    // cosine are rounded, hence the tolerance.
    EXPECT_NEAR(player.transform().forward().x, 1, 1e-5);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.number, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.text, "hi \"there\"");
    EXPECT_EQ(p.offset, Vector3(0, 3.5f, -1));
    EXPECT_FLOAT_EQ(p.tint.r, 1);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p.weather, Weather::Storm);
    EXPECT_EQ(p.target.Get(), player.FindChild("Ball"));
    EXPECT_FALSE(player.FindChild("Ball")->activeSelf());
    GameObject& camera = *data.roots[1];
    // The scene names "Camera" as the target of three kinds of reference. Each field's type
    // decides what it gets: here the transform, below the Probe component, and in items the object
    // itself.
    EXPECT_EQ(p.point.Get(), &camera.transform());
    EXPECT_EQ(p.other.Get(), camera.GetComponent<Probe>());
    EXPECT_FALSE(camera.GetComponent<Probe>()->enabled());
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[0].Get(), &camera);
    // A null in the list keeps its place as an empty reference, so the list has two entries and
    // not one.
    EXPECT_FALSE(p.items[1]);
    ASSERT_EQ(p.records.size(), 1u);
    EXPECT_EQ(p.records[0].label, "a");
    // The template: its own reference points into the instance; overrides apply.
    GameObject& coin = *data.roots[2];
    EXPECT_EQ(coin.name(), "Coin1");
    EXPECT_EQ(coin.tag(), "Pickup");
    EXPECT_FLOAT_EQ(coin.transform().localPosition().z, 10);
    EXPECT_EQ(coin.GetComponent<Probe>()->number, 5);
    EXPECT_FLOAT_EQ(coin.GetComponent<Probe>()->speed, 9);
    // The template says "Coin/Glow" while the instance is called "Coin1". A template's own
    // references go by the name of the template's root, so renaming an instance does not break
    // them.
    EXPECT_EQ(coin.GetComponent<Probe>()->target.Get(), coin.FindChild("Glow"));
    EXPECT_FALSE(coin.FindChild("Glow")->activeSelf());
    EXPECT_TRUE(calls.empty());  // nothing was created in the world
}

std::string Repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// A template whose objects nest `levels` deep, the deepest one being `leaf`.
std::string Chain(const std::string& name, int levels, const std::string& leaf) {
    // Each level opens two brackets, an object and its "children" list, so a chain of 100 levels
    // with a plain object as leaf nests 2 + 200 + 1 = 203 brackets deep.
    return R"({"name": ")" + name + R"(", "children": [)" + Repeat(R"({"name": "n", "children": [)", levels) + leaf +
           Repeat("]}", levels) + "]}";
}

// Puts the given text between the braces of "fields" of a Probe on an object "A", so errors about
// it start with "A: Probe.".
std::string WithProbe(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {)" + fields + "}}]}]}";
}

// Each case holds one fault, or several of which one must win, and has to give exactly one error
// and no objects.
TEST_F(SceneTest, BadDataGivesOneNamedErrorAndCreatesNothing) {
    Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    Write("templates/Plain.json", R"({"name": "Plain"})");
    Write("templates/BadName.json", R"({"name": ["Plain"]})");
    Write("templates/Huge.json", R"({"name": "Huge", "scale": [1, 1e400, 1]})");
    // Each of the two files stays below the limit of 256 nested brackets. Joined, they make 1 +
    // 100 + 1 + 100 + 1 = 203 objects inside one another, which only the separate limit of 128
    // objects catches.
    Write("templates/Deep1.json", Chain("Deep1", 100, R"({"template": "Deep2"})"));
    Write("templates/Deep2.json", Chain("Deep2", 100, "{}"));
    // A real, readable file two folders above the templates, so the cases that name it fail
    // because of where it is and not because it is missing.
    std::ofstream(root_ / "secret.json") << R"({"name": "Secret"})";
    struct Case {
        std::string text;
        std::string fragment;
    };
    // Some expected numbers follow from the text. "{"objects": [" takes 13 characters and two
    // levels; each repeated object takes 27 characters and two more. After 127 of them the depth
    // is 2 + 254 = 256 at column 13 + 3429 = 3442, so the next bracket, at column 3443, is one too
    // many. The weather 4294967297 is 2^32 + 1, which cut to 32 bits would pass as 1, Snow. Where
    // a number is too large and the JSON is also malformed, the malformed JSON is reported.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",, ]})", "Bad.json: malformed JSON at line 1, column 28"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Bad.json: A: unknown component type \"Nope\""},
        {WithProbe(R"("sped": 1)"), "A: Probe.sped: unknown field"},
        {WithProbe(R"("speed": "fast")"), "A: Probe.speed: expected a number, got \"fast\""},
        {WithProbe(R"("number": 1.5)"), "Probe.number: expected an integer"},
        {WithProbe(R"("weather": "Hail")"), "expected one of Weather (Clear, Snow, Storm)"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"target": {"ref": "A/C"}}}]}]}]})",
         "A/B: Probe.target: dangling reference: no object at \"A/C\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": "A/B"}}}], "children": [{"name": "B"}]}]})",
         "has no Probe component"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "A: unknown key \"colour\""},
        {R"({"objects": [{"template": "Missing"}]})", "unknown template \"Missing\""},
        {R"({"objects": [{"template": "Loop"}]})", "template \"Loop\" contains itself"},
        {R"({"things": []})", "an \"objects\" array"},
        // A name that is not text, on a plain object, a template instance and a template's root.
        {R"({"objects": [{"name": 5}]})", "Bad.json: GameObject: \"name\" must be a string"},
        {R"({"objects": [{"template": "Plain", "name": {"a": 1}}]})", "Bad.json: Plain: \"name\" must be a string"},
        {R"({"objects": [{"template": "BadName"}]})", "templates/BadName.json: GameObject: \"name\" must be a string"},
        {R"({"objects": [{"template": "Plain", "overrides": {"": {"name": 5}}}]})",
         "Bad.json: Plain: \"name\" must be a string"},
        // Numbers beyond a double, or beyond the float they are stored in.
        {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "Bad.json: A: position: number too large for a double"},
        {WithProbe(R"("speed": -1e400)"), "A: Probe.speed: number too large for a double"},
        {WithProbe(R"("text": "C:\\", "speed": 1e400)"), "A: Probe.speed: number too large for a double"},
        {WithProbe(R"("number": )" + Repeat("9", 400)), "A: Probe.number: number too large for a double"},
        {R"({"objects": [{"template": "Huge"}]})", "templates/Huge.json: Huge: scale: number too large for a double"},
        {R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})", "A: position: 1e+39 is too large for a float"},
        {WithProbe(R"("tint": [1, 1, 1e39])"), "A: Probe.tint: 1e+39 is too large for a float"},
        {R"({"objects": [{"name": "A", "position": [1e400, 0, 0], "children": [ {"name": "B",, ]})",
         "Bad.json: malformed JSON at line 1, column 82"},
        // Nesting far beyond any real scene.
        {R"({"objects": [)" + Repeat(R"({"name": "n", "children": [)", 20000) + Repeat("]}", 20000) + "]}",
         "Bad.json: nested deeper than 256 levels at line 1, column 3443"},
        {WithProbe(R"("numbers": )" + Repeat("[", 100000) + Repeat("]", 100000)),
         "Bad.json: nested deeper than 256 levels at line 1, column 333"},
        {R"({"objects": [{"template": "Deep1"}]})", "objects nested deeper than 128"},
        // Values that used to be dropped or bent without a word.
        {WithProbe(R"("weather": 4294967297)"), "A: Probe.weather: expected one of Weather"},
        {R"({"objects": [{"template": "Plain", "components": {"type": "Probe"}}]})",
         "Bad.json: Plain: \"components\" must be an array"},
        {R"({"objects": [{"template": "Plain", "children": {"name": "B"}}]})",
         "Bad.json: Plain: \"children\" must be an array"},
        {WithProbe(R"("turn": [0, 0, 0, 0])"), "A: Probe.turn: a rotation quaternion must not be zero"},
        // Templates come from the templates folder only.
        {R"({"objects": [{"template": "../../secret"}]})",
         "Bad.json: ../../secret: template \"../../secret\" is outside the templates folder"},
        {R"({"objects": [{"template": ")" + (root_ / "secret").string() + R"("}]})", "is outside the templates folder"},
    };
    for (const Case& c : cases) {
        // Shortened because the deep-nesting cases are hundreds of thousands of characters long.
        SCOPED_TRACE(c.text.substr(0, 200));
        // A failed ASSERT returns from the function it stands in. Inside this lambda it ends just
        // the current case, and the loop goes on to the next one.
        [&] {
            const SceneData data = ParseSceneData(c.text, "Bad.json", "Bad", {});
            EXPECT_FALSE(data.ok());
            EXPECT_TRUE(data.roots.empty());
            ASSERT_EQ(data.errors.size(), 1u) << (data.errors.empty() ? "" : data.errors.front());
            EXPECT_NE(data.errors.front().find(c.fragment), std::string::npos) << data.errors.front();
        }();
    }
}

// Brackets and numbers inside text are neither nesting nor numbers.
TEST_F(SceneTest, TextMayHoldAnyBracketsAndNumbers) {
    // Each text starts as a std::string: GCC 12 at -O3 wrongly warns that a literal put in front may overlap.
    const std::string text = std::string("\\\"") + Repeat("[{", 300) + " 1e400 -1e999";
    // The text opens 600 brackets, far more than the 256 allowed, and starts with an escaped quote
    // that must not be taken for its end. The speed 1e-400 is too small for a double, not too
    // large, and is accepted.
    const SceneData data =
        ParseSceneData(WithProbe(R"("text": ")" + text + R"(", "speed": 1e-400)"), "Text.json", "Text", {});
    ASSERT_TRUE(data.ok()) << data.errors.front();
    EXPECT_EQ(data.roots[0]->GetComponent<Probe>()->text, std::string("\"") + Repeat("[{", 300) + " 1e400 -1e999");
}

// A key given twice counts once, with its later value; keys are read in byte
// order, whatever the order in the file, so errors come in that order too.
TEST_F(SceneTest, KeysCountOnceTheLaterWinsAndAreReadInByteOrder) {
    const SceneData twice = ParseSceneData(
        R"({"objects": [{"name": "A", "name": "B", "components": [{"type": "Probe", "fields": {"speed": 1, "number": 3, "speed": 2}}]}]})",
        "Twice.json", "Twice", {});
    ASSERT_TRUE(twice.ok()) << twice.errors.front();
    EXPECT_EQ(twice.roots[0]->name(), "B");
    EXPECT_EQ(twice.roots[0]->GetComponent<Probe>()->speed, 2);
    EXPECT_EQ(twice.roots[0]->GetComponent<Probe>()->number, 3);

    const SceneData unknown = ParseSceneData(WithProbe(R"("zz": 1, "Speed": 1, "aa": 2)"), "Keys.json", "Keys", {});
    // Errors about fields are collected, not cut off at the first one. Capital letters come before
    // small ones in byte order, so "Speed" is reported before "aa".
    ASSERT_EQ(unknown.errors.size(), 3u);
    EXPECT_NE(unknown.errors[0].find("Probe.Speed: unknown field"), std::string::npos) << unknown.errors[0];
    EXPECT_NE(unknown.errors[1].find("Probe.aa: unknown field"), std::string::npos) << unknown.errors[1];
    EXPECT_NE(unknown.errors[2].find("Probe.zz: unknown field"), std::string::npos) << unknown.errors[2];
}

// An override writes over references the template already set: a longer list
// moves the list's storage, a shorter one frees part of it, null empties it.
TEST_F(SceneTest, OverriddenReferencesPointWhereTheOverrideSays) {
    // The template fills two items, a target and a point, so the instances below can replace,
    // empty or keep them. Its references use the name "Bag"; those in the overrides use the
    // instance's own name, such as "Long/C".
    Write("templates/Bag.json", R"({"name": "Bag", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
        "components": [{"type": "Probe", "fields": {"items": [{"ref": "Bag/A"}, {"ref": "Bag/B"}],
            "target": {"ref": "Bag/A"}, "point": {"ref": "Bag/B"}, "records": [{"count": 1}]}}]})");
    const SceneData data = ParseSceneData(R"({"objects": [
      {"template": "Bag", "name": "Long", "overrides": {"": {"Probe": {"target": null,
          "items": [{"ref": "Long/C"}, {"ref": "Long/B"}, {"ref": "Long/A"}, {"ref": "Long/C"}, {"ref": "Long/B"}]}}}},
      {"template": "Bag", "name": "Short", "overrides": {"": {"Probe": {"items": [{"ref": "Short/C"}],
          "point": {"ref": "Short/A"}}}}}
    ]})",
                                          "Bags.json", "Bags", {});
    ASSERT_TRUE(data.ok()) << data.errors.front();
    const GameObject& longBag = *data.roots[0];
    const Probe& l = *longBag.GetComponent<Probe>();
    ASSERT_EQ(l.items.size(), 5u);
    // FindChild looks inside this instance, so a reference into the template or into the other bag
    // would not match.
    const char* expected[] = {"C", "B", "A", "C", "B"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(l.items[i].Get(), longBag.FindChild(expected[i])) << i;
    EXPECT_FALSE(l.target);
    // Not named in the override, so it keeps the template's choice, B, but within this instance.
    EXPECT_EQ(l.point.Get(), &longBag.FindChild("B")->transform());
    const GameObject& shortBag = *data.roots[1];
    const Probe& s = *shortBag.GetComponent<Probe>();
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].Get(), shortBag.FindChild("C"));
    // Keeps the template's target, A, although the items beside it were replaced by a shorter
    // list.
    EXPECT_EQ(s.target.Get(), shortBag.FindChild("A"));
    EXPECT_EQ(s.point.Get(), &shortBag.FindChild("A")->transform());
}

// References to lasting objects are looked up among the roots the caller
// passes in, never among those of whichever world happens to be current.
TEST_F(SceneTest, LastingReferencesResolveAmongTheObjectsPassedIn) {
    // The current world gets a lasting "Ads/Banner" of its own as a decoy: a lookup there would
    // find an object of the right path but not the one expected.
    GameObject& worldAds = Make("Ads");
    Make("Banner", &worldAds);
    GameObject::DontDestroyOnLoad(worldAds);
    std::vector<std::unique_ptr<GameObject>> lasting;
    lasting.push_back(std::make_unique<GameObject>("Sound"));
    lasting.push_back(std::make_unique<GameObject>("Ads"));
    lasting[1]->AdoptChild(std::make_unique<GameObject>("Banner"));
    // "persistent" searches the lasting objects, where "ref" searches the scene's own.
    const std::string text = WithProbe(R"("target": {"persistent": "Ads/Banner"})");

    const SceneData found = ParseSceneData(text, "Hud.json", "Hud", lasting);
    ASSERT_TRUE(found.ok()) << found.errors.front();
    EXPECT_EQ(found.roots[0]->GetComponent<Probe>()->target.Get(), lasting[1]->FindChild("Banner"));

    // The list is empty now, so the reference must fail even though the current world holds an
    // object at that path.
    const SceneData none = ParseSceneData(text, "Hud.json", "Hud", {});
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_EQ(none.errors.front(),
              "scene Hud.json: A: Probe.target: dangling reference: no object at \"Ads/Banner\" among the lasting "
              "objects");
}

TEST_F(SceneTest, LoadsTakeEffectNextFrameAndAFailedLoadKeepsTheRunningScene) {
    // "First" looks for "Later", which comes after it in the file. It can only be found if both
    // roots are in the world before the first Awake runs.
    Write("One.json",
          R"({"objects": [{"name": "First", "components": [{"type": "Probe", "fields": {"text": "find Later"}}]},
                                      {"name": "Later"}]})");
    Write("Two.json", R"({"objects": [{"name": "Second", "components": [{"type": "Probe"}]}]})");
    Write("Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    std::vector<std::string> notified;
    SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode) {
        notified.push_back(s.name);
        calls.push_back("loaded " + s.name);
    });
    SceneManager::LoadScene("One");
    // Asking for a scene changes nothing yet; the objects appear with the next frame.
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    Frames(1);
    ASSERT_NE(GameObject::Find("First"), nullptr);
    // Created and enabled, then the notification, then the first frame.
    // Every root has joined before the first Awake.
    EXPECT_EQ(calls, (std::vector<std::string>{"First.Awake", "First.found", "loaded One", "First.Start"}));

    // Additive keeps what is running, so both scenes are there afterwards and the count is 2.
    SceneManager::LoadScene("Two", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    LogCapture log;
    // Asked for without a mode, as in the last load of this test, which replaces what is running.
    // Because the data is bad, the error is logged and both scenes stay.
    SceneManager::LoadScene("Broken");
    Frames(1);
    EXPECT_TRUE(log.ContainsError("unknown component type \"Nope\""));
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    // Cleared so that the first entry afterwards belongs to this load.
    calls.clear();
    SceneManager::LoadScene("Two");
    Frames(1);
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The old objects are destroyed before the new scene's probe wakes; otherwise "Second.Awake"
    // would come first.
    EXPECT_EQ(calls.front(), "First.OnDestroy");
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentAndLastingObjectsSurvive) {
    Write("Menu.json", R"({"objects": [{"name": "Menu"}]})");
    Write(
        "Game.json",
        R"({"objects": [{"name": "Hud", "components": [{"type": "Probe", "fields": {"target": {"persistent": "Ads"}}}]}]})");
    // Made by the test and not by a scene, then marked as lasting, so it must outlive the change
    // from Menu to Game.
    auto& ads = Make("Ads");
    GameObject::DontDestroyOnLoad(ads);
    SceneManager::LoadScene("Menu");
    Frames(1);
    auto operation = SceneManager::LoadSceneAsync("Game");
    operation->allowSceneActivation = false;
    // Several frames, to show that the load waits for as long as activation is held back: progress
    // stays at 0.9, isDone stays false and the old scene keeps running.
    Frames(5);
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_FALSE(operation->isDone);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    operation->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    GameObject* hud = GameObject::Find("Hud");
    ASSERT_NE(hud, nullptr);
    // Here no list of lasting objects is passed in: a load through SceneManager resolves
    // "persistent" to the object living in the running world.
    EXPECT_EQ(hud->GetComponent<Probe>()->target.Get(), &ads);
    EXPECT_NE(GameObject::Find("Ads"), nullptr);
}

}  // namespace
}  // namespace snowroll
