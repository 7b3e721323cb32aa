/*
 * Feeds recipe texts to ParseRecipe and checks both results it can give: a whole plan, or no plan
 * and a list of errors. Good and bad recipes stand in two tables, and each entry runs as its own
 * test. Bad entries also fix the line and wording of their message, so the tables double as a list
 * of the limits a recipe must keep. Separate tests read the values of one rich recipe field by
 * field, check that several faults are reported together, and check how a recipe may be named.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelkit/Recipe.h"
#include "support/CaseName.h"

namespace snowroll::levelkit {
namespace {

constexpr const char* kTuning = "tuning speed 4.5 fill 12\n";
// Two stages 14 apart: room for a connector of 13.
constexpr const char* kTwoStages =
    "stage from -10 to 40 width 30\n"
    "connector water length 12\n"
    "stage from 54 to 100 width 30\n";

// One text that must parse, with the number of stages and the centre line expected of it. PrintTo
// lets googletest show the case by its name and not by its bytes.
struct GoodCase {
    const char* name;
    // The name matters beyond messages: its level number decides the centre line.
    const char* recipeName;
    std::string text;
    int stages;
    double centre;
    friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }
};

class GoodRecipeTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodRecipeTest, IsReadWhole) {
    const GoodCase& c = GetParam();
    const ParsedRecipe parsed = ParseRecipe(c.text, c.recipeName);
    // The message is evaluated only on failure, when there is an error to show; on success the
    // list is empty.
    ASSERT_TRUE(parsed.recipe) << parsed.errors.front();
    EXPECT_TRUE(parsed.errors.empty());
    const Recipe& r = *parsed.recipe;
    EXPECT_EQ(r.name, c.recipeName);
    EXPECT_EQ(static_cast<int>(r.stages.size()), c.stages);
    // Connectors sit only between stages, so there is one fewer, and a recipe of one stage has
    // none.
    EXPECT_EQ(r.connectors.size() + 1, r.stages.size());
    EXPECT_EQ(r.centre, c.centre);
}

// The cases run along the limits. A strip of 13 in the gap from 40 to 54 is the longest allowed,
// as 1 of the 14 is kept back. The lift of 16 has a gap of 18 and the stairs of 6 a gap of 8. The
// last case has the text of the second under the name Level4, and the centre moves from 0 to 6.
// The test below picks the fifth case by its index, so new cases belong after it or that index has
// to follow.
const GoodCase kGoodCases[] = {
    {"one stage and no connector", "Level1", std::string(kTuning) + "stage from -10 to 40 width 30\n", 1, 0},
    {"two stages joined by water", "Level2", std::string(kTuning) + kTwoStages, 2, 0},
    {"a connector that fills its gap but for the gates", "Level3",
     std::string(kTuning) + "stage from -10 to 40 width 30\nconnector lava length 13\nstage from 54 to 70 width 30\n",
     2, 0},
    {"a lift and stairs between stages of other widths", "Level2",
     std::string(kTuning) +
         "stage from -10 to 40 width 30\nconnector trolley length 16\nstage from 58 to 100 width 40\n"
         "connector stairs length 6\nstage from 108 to 130 width 29\n",
     3, 0},
    {"comments, blank lines, indented slots and any order of fields", "Level2",
     "# a level\n\n  tuning fill 12 mitigation 0.25 rivals 2 speed 4   # slower rivals\n"
     "stage width 30 to 40 from -10 points 2\n  wall at 0 20 add 3 sub 2 width 4\n  pickup at -5 30\n"
     "connector water length 12\nstage from 54 to 100 width 30\n  pad at 5 70 speed\n  finish at 0 65\n",
     2, 0},
    {"level 4 and later walk the line x = 6", "Level4", std::string(kTuning) + kTwoStages, 2, 6},
};

// NamedCase supplies the test names. Googletest needs them unique within a suite, so no two cases
// may come out with the same name.
INSTANTIATE_TEST_SUITE_P(Recipes, GoodRecipeTest, ::testing::ValuesIn(kGoodCases), test::NamedCase());

TEST(RecipeTest, FieldsAndSlotsKeepTheirValues) {
    // This is the case with comments, blank lines and fields in mixed order, so the values also
    // show that order does not matter.
    const ParsedRecipe parsed = ParseRecipe(kGoodCases[4].text, "Level2");
    ASSERT_TRUE(parsed.recipe);
    const Recipe& r = *parsed.recipe;
    EXPECT_EQ(r.tuning.speed, 4);
    EXPECT_EQ(r.tuning.fill, 12);
    EXPECT_EQ(r.tuning.rivals, 2);
    // 0.25 is exact in binary, so it can be compared without a tolerance.
    EXPECT_EQ(r.tuning.mitigation, 0.25);
    EXPECT_EQ(r.stages[0].from, -10);
    EXPECT_EQ(r.stages[0].to, 40);
    EXPECT_EQ(r.stages[0].points, 2);
    // The second stage gives no points and gets the default of 8; the first asked for 2.
    EXPECT_EQ(r.stages[1].points, 8);
    EXPECT_EQ(r.connectors[0].kind, ConnectorKind::Water);
    EXPECT_EQ(r.connectors[0].length, 12);
    ASSERT_EQ(r.stages[0].slots.size(), 2u);
    EXPECT_EQ(r.stages[0].slots[0].kind, "wall");
    EXPECT_EQ(r.stages[0].slots[0].z, 20);
    // The words after the place are kept as written, numbers included.
    EXPECT_EQ(r.stages[0].slots[0].words, (std::vector<std::string>{"add", "3", "sub", "2", "width", "4"}));
    // The comment, the blank line, the tuning line and the stage line come first, so skipped lines
    // count too and a message points at the line an editor shows.
    EXPECT_EQ(r.stages[0].slots[0].line, 5);
    // A slot goes to the stage line last read above it, so pad and finish belong to the second
    // stage although a connector stands between the two stages.
    ASSERT_EQ(r.stages[1].slots.size(), 2u);
    EXPECT_EQ(r.stages[1].slots[1].kind, "finish");
}

// One text with a single fault, the line its message must name and a part of the wording. The
// wording is matched anywhere in the message, so it can leave out what does not matter to the
// case.
struct BadCase {
    const char* name;
    std::string text;
    int line;
    const char* says;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadRecipeTest : public ::testing::TestWithParam<BadCase> {};

// A bad recipe gives no plan and one message naming the recipe, the line
// and what is wrong.
TEST_P(BadRecipeTest, IsRefusedWithTheRecipeAndTheLine) {
    const BadCase& c = GetParam();
    const ParsedRecipe parsed = ParseRecipe(c.text, "Level2");
    // A fault never yields a partial plan beside the error.
    EXPECT_FALSE(parsed.recipe);
    // Exactly one message: a fault must not set off others. In the overlapping stages the
    // connector of 4 has no gap at all, and still only the overlap is named.
    ASSERT_EQ(parsed.errors.size(), 1u) << ::testing::PrintToString(parsed.errors);
    const std::string& error = parsed.errors.front();
    EXPECT_EQ(error.rfind("level recipe Level2, line " + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

// A std::string, so that literals can be added to it with +. It stands before the table because
// objects in one file are initialised in order, and the table is built from it.
const std::string T = kTuning;
// Many cases sit just past a limit on a stage reaching x -15 to 15. A spike strip at x -12 reaches
// 3.1 and ends at -15.1; a pad at 14 reaches 1.7 and ends at 15.7; a pair at 10 reaches 6 and ends
// at 16. Five coins 4 apart from z 90 end at 90 + 4 * 4 = 106, past the stage's end at 100. A
// finish needs 30 behind it, so at z 11 it asks for 41 and the stage stops at 40. A missing tuning
// line or stage is reported one line past the end of the text.
const BadCase kBadCases[] = {
    {"a connector longer than its gap",
     T + "stage from -10 to 40 width 30\nconnector lava length 14\n"
         "stage from 54 to 100 width 30\n",
     3, "longer than its gap: stage 1 ends at z 40 and stage 2 starts at z 54, which leaves room for 13 at most"},
    {"overlapping stages",
     T + "stage from -10 to 40 width 30\nconnector water length 4\nstage from 30 to 80 width 30\n", 4,
     "stage 2 (z 30 to 80) overlaps stage 1 (z -10 to 40)"},
    {"an unknown connector kind",
     T + "stage from -10 to 40 width 30\nconnector ice length 8\n"
         "stage from 54 to 100 width 30\n",
     3, "unknown connector kind \"ice\""},
    {"a connector with no kind", T + "stage from -10 to 40 width 30\nconnector\nstage from 54 to 100 width 30\n", 3,
     "connector has no kind"},
    {"a stage missing its width", T + "stage from -10 to 40\n", 2, "stage is missing its field \"width\""},
    {"a connector missing its length",
     T + "stage from -10 to 40 width 30\nconnector water\n"
         "stage from 54 to 100 width 30\n",
     3, "connector is missing its field \"length\""},
    {"a tuning line missing its speed", "tuning fill 12\nstage from -10 to 40 width 30\n", 1,
     "tuning is missing its field \"speed\""},
    {"a field with no value", T + "stage from -10 to 40 width\n", 2, "stage width has no value"},
    {"a field given twice", T + "stage from -10 to 40 width 30 width 32\n", 2, "stage width is given twice"},
    {"an unknown field", T + "stage from -10 to 40 width 30 height 3\n", 2, "stage has no field \"height\""},
    {"a word where a number goes", T + "stage from -10 to forty width 30\n", 2, "to should be a number, not \"forty\""},
    {"a fraction of a wander point", T + "stage from -10 to 40 width 30 points 2.5\n", 2,
     "points should be a whole number, not \"2.5\""},
    {"an unknown line", T + "stage from -10 to 40 width 30\nbridge at 0 10\n", 3, "unknown line \"bridge\""},
    {"two stages with no connector between", T + "stage from -10 to 40 width 30\nstage from 54 to 100 width 30\n", 3,
     "stage 2 follows stage 1 (line 2) with no connector between them"},
    {"a connector before the first stage", T + "connector water length 8\nstage from -10 to 40 width 30\n", 2,
     "a connector before the first stage"},
    {"two connectors in a row",
     T + kTwoStages +
         "connector water length 8\nconnector lava length 8\n"
         "stage from 110 to 150 width 30\n",
     6, "a second connector after stage 2"},
    {"a connector that leads nowhere", T + "stage from -10 to 40 width 30\nconnector water length 8\n", 3,
     "the last connector leads to no stage"},
    {"no tuning line", std::string(kTwoStages) + "\n", 5, "the recipe has no tuning line"},
    {"a second tuning line", T + kTwoStages + "tuning speed 5 fill 10\n", 5,
     "a second tuning line; the first is on line 1"},
    {"no stage", T, 2, "the recipe has no stage"},
    {"lanes that do not fit",
     T + "stage from -10 to 40 width 30\nconnector water length 12\n"
         "stage from 54 to 100 width 24\n",
     3, "the four lanes of connector water"},
    {"a lift too short",
     T + "stage from -10 to 40 width 30\nconnector trolley length 5\nstage from 54 to 100 width 30\n", 3,
     "connector trolley of length 5 is too short; it is at least 6 long"},
    {"a strip shorter than two patches",
     T + "stage from -10 to 40 width 30\nconnector stairs length 3\n"
         "stage from 54 to 100 width 30\n",
     3, "is too short; it is at least 4 long"},
    {"a stage too short", T + kTwoStages + "connector water length 4\nstage from 105 to 110 width 30\n", 6,
     "stage 3 runs from z 105 to 110; a stage is at least 10 long"},
    {"a first stage that misses the start line", T + "stage from 5 to 40 width 30\n", 2,
     "the first stage must reach from z -3 or less to 3 or more and be at least 26 wide"},
    {"one wander point", T + "stage from -10 to 40 width 30 points 1\n", 2, "has 1 wander points; a stage has 2 to 64"},
    {"four rivals", "tuning speed 4.5 fill 12 rivals 4\nstage from -10 to 40 width 30\n", 1,
     "tuning rivals is 2 or 3, not 4"},
    {"a slot off its stage", T + kTwoStages + "pickup at 20 70\n", 5, "pickup at x 20, z 70 is off stage 2"},
    {"a slot without its place", T + "stage from -10 to 40 width 30\nwall 0 20\n", 3,
     "wall needs its place: wall at X Z"},
    {"a slot before any stage", T + "pad at 0 10\nstage from -10 to 40 width 30\n", 2,
     "pad belongs to a stage: put it after its stage line"},
    {"a slot on the connector",
     T + "stage from -10 to 40 width 30\nconnector water length 12\nobstacle at 0 45\n"
         "stage from 54 to 100 width 30\n",
     4, "obstacle belongs to a stage"},
    {"an unknown wall word", T + "stage from -10 to 40 width 30\nwall at 0 20 plus 3\n", 3,
     "unknown wall word \"plus\""},
    {"a pane without its amount", T + "stage from -10 to 40 width 30\nwall at 0 20 add\n", 3,
     "wall add needs an amount of 0 or more"},
    {"a wall of three panes", T + "stage from -10 to 40 width 30\nwall at 0 20 add 5 sub 5 add 10 width 4\n", 3,
     "a wall is one pane or a pair"},
    {"a wall without a pane", T + "stage from -10 to 40 width 30\nwall at 0 20 width 4\n", 3,
     "a wall is one pane or a pair"},
    {"a pair that leaves its stage", T + "stage from -10 to 40 width 30\nwall at 10 20 add 10 sub 5\n", 3,
     "the wall reaches 6 either side of x 10 and leaves its stage, 30 wide"},
    {"an obstacle of no kind built", T + "stage from -10 to 40 width 30\nobstacle at 0 20 cutter\n", 3,
     "an obstacle is a grinder or a hammer"},
    {"a grinder against the side wall", T + "stage from -10 to 40 width 30\nobstacle at -13 20 grinder\n", 3,
     "the obstacle reaches 3.3 either side of x -13"},
    {"a pad of no reward", T + "stage from -10 to 40 width 30\npad at 0 20 jump\n", 3, "a pad is speed or protection"},
    {"a pad against the side wall", T + "stage from -10 to 40 width 30\npad at 14 20 speed\n", 3,
     "the pad reaches 1.7 either side of x 14 and leaves its stage"},
    {"a spike strip with words", T + "stage from -10 to 40 width 30\nspikes at 0 20 long\n", 3,
     "a spike strip takes only its place"},
    {"a spike strip against the side wall", T + "stage from -10 to 40 width 30\nspikes at -12 20\n", 3,
     "the spike strip reaches 3.1 either side of x -12"},
    {"a finish before the last stage",
     T + "stage from -10 to 40 width 30\nfinish at 0 8\n"
         "connector water length 12\nstage from 54 to 100 width 30\n",
     3, "the finish belongs to the last stage, not stage 1"},
    {"a gold row running off its stage", T + kTwoStages + "gold at 0 90 count 5 step 4\n", 5,
     "the gold row from z 90 to 106 at x 0 leaves its stage"},
    {"a gold row against a side wall", T + kTwoStages + "gold at 14.5 60\n", 5, "leaves its stage (x -14 … 14"},
    {"a gold row of no coins", T + kTwoStages + "gold at 0 60 count 0\n", 5,
     "gold count is a whole number from 1 to 40, not 0"},
    {"a gold row with an unknown word", T + kTwoStages + "gold at 0 60 spacing 2\n", 5,
     "gold takes count and step, not spacing"},
    {"a finish without room to wander before it", T + "stage from -10 to 40 width 30\nfinish at 0 0\n", 3,
     "the finish at z 0 leaves its stage no room to wander before it: it is at z 1 or more"},
    {"a finish without room for its patches", T + "stage from -10 to 40 width 30\nfinish at 0 11\n", 3,
     "the finish at z 11 needs the stage to run on to z 41 for its patches; it ends at z 40"},
};

// A changed message or limit in the parser has to be matched in the table above, since each entry
// is checked against its wording and line.
INSTANTIATE_TEST_SUITE_P(Recipes, BadRecipeTest, ::testing::ValuesIn(kBadCases), test::NamedCase());

TEST(RecipeTest, EveryFaultOfARecipeIsNamed) {
    // Three faults of different sorts on three lines: a value out of range, an unknown word and a
    // missing field.
    const ParsedRecipe parsed = ParseRecipe(
        T + "stage from -10 to 40 width 30 points 1\nconnector mud length 8\nstage from 54 to 100\n", "Level2");
    EXPECT_FALSE(parsed.recipe);
    // Reading goes on after a fault. The count is exact, so the unknown connector must not also be
    // reported as a missing one between the two stages.
    ASSERT_EQ(parsed.errors.size(), 3u) << ::testing::PrintToString(parsed.errors);
    // The errors come in the order of their lines.
    EXPECT_NE(parsed.errors[0].find("line 2: stage 1 has 1 wander points"), std::string::npos);
    EXPECT_NE(parsed.errors[1].find("line 3: unknown connector kind \"mud\""), std::string::npos);
    EXPECT_NE(parsed.errors[2].find("line 4: stage is missing its field \"width\""), std::string::npos);
}

TEST(RecipeTest, ARecipeIsNamedAfterItsLevel) {
    // The names fail in different ways: no number, zero, a leading zero, a sign, letters after the
    // number, and another word altogether. A plain conversion to a number would let 02, +2 and 2b
    // through as 2.
    for (const char* name : {"Level", "Level0", "Level02", "Level+2", "Level2b", "Sandbox"}) {
        const ParsedRecipe parsed = ParseRecipe(T + "stage from -10 to 40 width 30\n", name);
        EXPECT_FALSE(parsed.recipe) << name;
        // The recipe's text is sound, so the one error can only be about the name.
        ASSERT_EQ(parsed.errors.size(), 1u) << name;
        EXPECT_NE(parsed.errors.front().find("a recipe is named \"Level\" and its level number"), std::string::npos)
            << parsed.errors.front();
    }
}

}  // namespace
}  // namespace snowroll::levelkit
