/*
 * Drives buttons, entry fields, a fill image, the selection and the screen's safe area through
 * their own methods and checks the state they leave. Lists of bound calls (target, component,
 * method, text argument, optional object) are run against a probe component, whose record shows
 * which calls arrived, in what order and with what converted arguments. Calls that cannot be made
 * are looked for in a log capture instead. The fixture gives each test a new target and probe, and
 * tests that destroy an object step a frame before they click.
 */
#include <cmath>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/scene/SceneLoader.h"
#include "host/ui/Button.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/InputField.h"
#include "host/ui/Screen.h"
#include "support/WorldFixture.h"

namespace snowroll {

// Records the bound operations it receives.
class CallProbe : public Behaviour {
    SNOWROLL_BEHAVIOUR(CallProbe)
public:
    // Kept in order of arrival, and mostly compared whole, so an extra, missing or reordered call
    // fails a test.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    // std::to_string writes six decimals, so a bound "0.5" is recorded as "Scale 0.500000".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // A reference cannot stand for "no object", so a call without one has to be stopped before it
    // gets here.
    void Aim(GameObject& o) { calls.push_back("Aim " + o.name()); }
};

SNOWROLL_REGISTER(CallProbe, {},
                  {SNOWROLL_METHOD(CallProbe, Ping), SNOWROLL_METHOD(CallProbe, Count),
                   SNOWROLL_METHOD(CallProbe, Scale), SNOWROLL_METHOD(CallProbe, Say), SNOWROLL_METHOD(CallProbe, Aim)})

namespace {

class UiModelTest : public test::WorldFixture {
protected:
    // The selection is static and outlives a single test, so it is cleared before each one starts.
    void SetUp() override {
        WorldFixture::SetUp();
        EventSystem::SetSelectedGameObject(nullptr);
        target = &Make("Target");
        probe = &target->AddComponent<CallProbe>();
    }
    GameObject* target = nullptr;
    CallProbe* probe = nullptr;
};

TEST_F(UiModelTest, FillAmountStaysWithinZeroAndOne) {
    Image& image = Make("Bar").AddComponent<Image>();
    struct Case {
        float set, expected;
    };
    // NAN compares false with every bound, so a plain clamp would let it through; it has to come
    // out as 0. The other values are exact in a float or clamped to a bound, so EXPECT_EQ is
    // enough.
    for (const Case& c : {Case{1.4f, 1}, Case{-0.2f, 0}, Case{0.25f, 0.25f}, Case{NAN, 0}}) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.expected) << c.set;
    }
    GameObject& fromScene = Make("Ring");
    // The object is inactive while the raw field is written, which bypasses SetFillAmount. The
    // out-of-range 3 is thus in place before activation and must still read back as 1.
    fromScene.SetActive(false);
    Image& ring = fromScene.AddComponent<Image>();
    ring.fillAmount = 3;
    fromScene.SetActive(true);
    EXPECT_EQ(ring.FillAmount(), 1);
}

TEST_F(UiModelTest, ButtonRunsItsCallsWithArgumentsReadAsTheMethodNeeds) {
    Button& button = Make("Button").AddComponent<Button>();
    // An empty component name leaves the method name to find the component. "three" is no whole
    // number and "Missing" matches no method, so two of the six entries log an error and the other
    // four still run in list order.
    button.onClick = {{target, "", "Ping", ""},    {target, "CallProbe", "Count", "3"}, {target, "", "Count", "three"},
                      {target, "", "Missing", ""}, {target, "", "Scale", "0.5"},        {target, "", "Say", "hi"}};
    LogCapture log;
    // Click reports that the button was clicked, not that every call succeeded: it is true even
    // with two failed entries.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Count 3", "Scale 0.500000", "Say hi"}));
    EXPECT_TRUE(log.ContainsError("needs a whole number, not \"three\""));
    EXPECT_TRUE(log.ContainsError("no component method named \"Missing\""));
}

TEST_F(UiModelTest, ACallPassesItsObjectToMethodsThatTakeOne) {
    GameObject& flag = Make("Flag");
    GameObject& doomed = Make("Doomed");
    Button& button = Make("Button").AddComponent<Button>();
    // The first entry records "Aim Flag". The second has no object and the third has a destroyed
    // one, so each logs an error. Ping takes no argument and runs although an object is given.
    button.onClick = {{target, "", "Aim", "", &flag},
                      {target, "", "Aim", ""},
                      {target, "", "Aim", "", &doomed},
                      {target, "", "Ping", "", &flag}};
    GameObject::Destroy(&doomed);
    Frames(1);
    LogCapture log;
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Aim Flag", "Ping"}));
    EXPECT_TRUE(log.ContainsError("\"Aim\" on Target needs an object"));
    EXPECT_EQ(log.ErrorCount(), 2);

    // A delayed call by name has no object to pass: an error, not a crash.
    probe->Invoke("Aim", 0);
    Frames(2);
    EXPECT_TRUE(log.ContainsError("a method that takes an object was called without one"));
    // Still the two records from the click: the delayed Aim added nothing.
    EXPECT_EQ(probe->calls.size(), 2u);
}

TEST(BoundCallSceneTest, TheObjectArgumentIsWrittenAsAReference) {
    const SceneData data = ParseSceneData(R"({"objects": [
        {"name": "Probe", "components": [{"type": "CallProbe"}]},
        {"name": "Flag"},
        {"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "Probe"}, "method": "Aim", "objectArgument": {"ref": "Flag"}}]}}]}]})",
                                          "Bound.json", "Bound", {});
    // Stops the test before the roots are indexed. The message is evaluated only on failure, so
    // front() is not called on an empty list.
    ASSERT_TRUE(data.ok()) << data.errors.front();
    const auto& calls = data.roots[2]->GetComponent<Button>()->onClick;
    ASSERT_EQ(calls.size(), 1u);
    // Roots keep the order of the file, so index 1 is Flag and index 2 above is the button. The
    // reference must lead to that very object, not to a copy.
    EXPECT_EQ(calls[0].objectArgument.Get(), data.roots[1].get());
}

TEST_F(UiModelTest, AButtonCanHideItsOwnPanelAndTheCallsAfterStillRun) {
    GameObject& panel = Make("Panel");
    Button& button = Make("Start", &panel).AddComponent<Button>();
    // "GameObject" in the component place addresses the object itself. The first call deactivates
    // the button's own parent while the list is running, and Ping must still follow. "maybe" is
    // neither true nor false, so the target stays active.
    button.onClick = {{&panel, "GameObject", "SetActive", "false"},
                      {target, "", "Ping", ""},
                      {target, "GameObject", "SetActive", "maybe"}};
    LogCapture log;
    EXPECT_TRUE(button.Click());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_TRUE(log.ContainsError("SetActive with true or false"));
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(UiModelTest, ACallWhoseTargetIsGoneIsAnError) {
    Button& button = Make("Button").AddComponent<Button>();
    GameObject& doomed = Make("Doomed");
    doomed.AddComponent<CallProbe>();
    button.onClick = {{&doomed, "", "Ping", ""}};
    GameObject::Destroy(&doomed);
    Frames(1);
    LogCapture log;
    button.Click();
    EXPECT_TRUE(log.ContainsError("target of \"Ping\" is gone"));
}

TEST_F(UiModelTest, HiddenOrSwitchedOffButtonsDoNothing) {
    Button& button = Make("Button").AddComponent<Button>();
    button.onClick = {{target, "", "Ping", ""}};
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    // Switched back on first, so that the second refusal can only come from the inactive object.
    button.interactable = true;
    button.gameObject().SetActive(false);
    EXPECT_FALSE(button.Click());
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(UiModelTest, AHeldButtonIsSelectedUntilReleased) {
    Button& button = Make("Button").AddComponent<Button>();
    button.onClick = {{target, "", "Ping", ""}};
    button.Press();
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button.gameObject());
    // Both releases end the press, but only an argument of true runs the calls.
    button.Release(false);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(probe->calls.empty());
    button.Press();
    button.Release(true);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(UiModelTest, AHiddenSelectionNoLongerCounts) {
    GameObject& panel = Make("Panel");
    Button& button = Make("Button", &panel).AddComponent<Button>();
    button.Press();
    // Hiding a parent is enough to lose the selection, and showing it again does not bring the
    // selection back.
    panel.SetActive(false);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    panel.SetActive(true);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(UiModelTest, EntryFieldPassesItsTextWhenTheEditEnds) {
    InputField& field = Make("NameField").AddComponent<InputField>();
    Text& shown = Make("Text", &field.gameObject()).AddComponent<Text>();
    field.textComponent = &shown;
    field.characterLimit = 5;
    // The field's own text replaces the bound argument: "snowball" is cut to five letters, so Say
    // receives "snowb" and not "ignored".
    field.onEndEdit = {{target, "", "Say", "ignored"}, {target, "", "Ping", ""}};
    field.BeginEdit();
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), &field.gameObject());
    field.SetText("snowball");
    EXPECT_EQ(shown.text, "snowb");
    field.EndEdit();
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say snowb", "Ping"}));
}

TEST_F(UiModelTest, TheCharacterLimitCountsLettersAndNeverSplitsOne) {
    InputField& field = Make("NameField").AddComponent<InputField>();
    struct Case {
        int limit;
        std::string set, kept;
    };
    // Limits count code points, not bytes: 7 keeps "Ирина Ё", which is 13 bytes. A limit of 0
    // means no limit. A run of broken bytes becomes one U+FFFD, which counts as one letter. The
    // literal before "cd" is split because c and d are hex digits and would otherwise join the
    // \x97 escape.
    const Case cases[] = {
        {12, "Ирина Ёлкин", "Ирина Ёлкин"},  // 11 letters in 21 bytes
        {7, "Ирина Ёлкин", "Ирина Ё"},
        {4, "zoëzoë", "zoëz"},
        {2, "日本語", "日本"},
        {3, "😀😀😀😀", "😀😀😀"},
        {0, "Zoë", "Zoë"},
        {4, "ab\xC3", "ab\uFFFD"},  // half a letter typed is a replacement character
        {0,
         "ab\xFF\xFE\xE6\x97"
         "cd",
         "ab\uFFFDcd"},
        {2, "\xE6\x97\xA5\xE6\x97", "\u65E5\uFFFD"},
    };
    for (const Case& c : cases) {
        // Set before SetText, which applies the limit even though no edit has begun.
        field.characterLimit = c.limit;
        field.SetText(c.set);
        EXPECT_EQ(field.text, c.kept) << c.limit << " " << c.set;
    }
}

TEST_F(UiModelTest, SafeAreaIsTheWholeScreenUntilSet) {
    Screen::SetSize({1080, 1920});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
    // The area starts 80 down one axis and spans 1760 of 1920, leaving 80 at either end; width()
    // still reports the whole screen.
    Screen::SetSafeArea({0, 80, 1080, 1760});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 80, 1080, 1760}));
    EXPECT_EQ(Screen::width(), 1080);
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea().height, 1920);
}

}  // namespace
}  // namespace snowroll
