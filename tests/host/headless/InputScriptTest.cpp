/*
 * Checks how text scripts become timed input events, and how the loose object paths those scripts
 * use are resolved. Parse either returns a script or fills the error string it is given, so the
 * tests look at one or the other. The path tests build a small object tree in a WorldFixture and
 * search it by name.
 */
#include <gtest/gtest.h>

#include "host/platform/headless/InputScript.h"
#include "host/platform/headless/ObjectPath.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

TEST(InputScriptTest, ParsesEveryEventKind) {
    std::string error;
    auto script = InputScript::Parse(
        "# start, then drag up\n"
        "0.5 press Canvas/StartButton\n"
        "1 down 540 400\n"
        "\n"
        "1.25 move 540.5 900\n"
        "6 up\n"
        "7 text Canvas/NameField  ada lovelace \n"
        "8 call GameController GameController.GameFailed 2\n",
        error);
    ASSERT_TRUE(script) << error;
    // Eight lines give six events: the comment and the blank line produce none.
    ASSERT_EQ(script->events.size(), 6u);
    EXPECT_EQ(script->events[0].kind, ScriptEvent::Kind::Press);
    EXPECT_EQ(script->events[0].path, "Canvas/StartButton");
    EXPECT_EQ(script->events[1].position, Vector2(540, 400));
    EXPECT_FLOAT_EQ(script->events[2].position.x, 540.5f);
    EXPECT_EQ(script->events[3].kind, ScriptEvent::Kind::Up);
    // The blanks around the text are dropped, while the one between the words stays.
    EXPECT_EQ(script->events[4].text, "ada lovelace");
    EXPECT_EQ(script->events[4].line, 7);
    EXPECT_EQ(script->events[5].kind, ScriptEvent::Kind::Call);
    EXPECT_EQ(script->events[5].path, "GameController");
    EXPECT_EQ(script->events[5].component, "GameController");
    // The second word of a call is split at its dot into component and method, and the argument
    // after it stays text, "2" here.
    EXPECT_EQ(script->events[5].method, "GameFailed");
    EXPECT_EQ(script->events[5].text, "2");
}

TEST(InputScriptTest, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    for (const Case c : {Case{"1 down 5\n", "line 1"}, Case{"1 up\n0.5 up\n", "line 2: time goes back"},
                         Case{"x down 1 2\n", "expected a time"}, Case{"1 jump\n", "unknown event \"jump\""},
                         Case{"1 press\n", "needs an object path"}, Case{"-1 up\n", "zero or more"},
                         Case{"1 up now\n", "takes nothing"}, Case{"1 move 1 2 3\n", "two numbers"},
                         Case{"1 call GameController\n", "Component.method"},
                         Case{"1 call GameController GameCompleted\n", "Component.method"},
                         Case{"1 call GameController GameController.\n", "Component.method"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

using ObjectPathTest = test::WorldFixture;

TEST_F(ObjectPathTest, EachNameIsFoundAtAnyDepthBelowThePreviousOne) {
    auto& canvas = Make("Canvas");
    auto& panel = Make("Panel", &canvas);
    auto& button = Make("StartButton", &panel);
    auto& player = Make("Player");
    auto& model = Make("Model", &player);
    auto& ball = Make("SnowBall", &model);
    panel.SetActive(false);  // inactive objects are still found
    // Panel lies between the two names and may be left out of the path.
    EXPECT_EQ(FindByLoosePath("Canvas/StartButton"), &button);
    EXPECT_EQ(FindByLoosePath("StartButton"), &button);
    EXPECT_EQ(FindByLoosePath("Player/SnowBall"), &ball);
    // SnowBall exists, but under Player, so a match elsewhere in the tree does not count.
    EXPECT_EQ(FindByLoosePath("Canvas/SnowBall"), nullptr);
    EXPECT_EQ(FindByLoosePath(""), nullptr);
}

}  // namespace
}  // namespace snowroll
