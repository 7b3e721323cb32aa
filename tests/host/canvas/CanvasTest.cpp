/*
 * Checks how canvas elements are placed on a screen and how presses and typing find their way to
 * them. LayoutCanvas walks the world and returns screen rectangles in drawing order, parents
 * before children, measured from the bottom left corner. CanvasPointer takes that same geometry
 * the other way: a press goes to the topmost element that can take it, a button runs on release,
 * and an input field stays in editing until the edit is ended. Sizes are given for a 1080 x 1920
 * reference and scaled to the actual screen.
 */
#include <gtest/gtest.h>

#include "host/canvas/CanvasLayout.h"
#include "host/canvas/CanvasPointer.h"
#include "host/ui/EventSystem.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

// Builds elements from anchors, position, size and pivot, and looks up where they land. A fresh
// layout is computed for each lookup, so changes made to the objects in between are seen.
class CanvasTest : public test::WorldFixture {
protected:
    RectTransform& Element(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                           Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        auto& rect = Make(name, parent).AddComponent<RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        rect.pivot = pivot;
        return rect;
    }
    GameObject& Canvas() {
        GameObject& canvas = Make("Canvas");
        canvas.AddComponent<RectTransform>().sizeDelta = {5, 5};  // a canvas covers the screen whatever it says
        return canvas;
    }
    Rect ScreenRectOf(const RectTransform& rect, Vector2 screen = {540, 960}) {
        for (const auto& e : LayoutCanvas(*world, screen))
            if (e.rect == &rect) return e.screen;
        // ADD_FAILURE records the miss without stopping the test, so the caller still needs a
        // rectangle back.
        ADD_FAILURE() << rect.gameObject().name() << " is not laid out";
        return {};
    }
};

TEST_F(CanvasTest, ReferenceLayoutScalesToTheScreen) {
    GameObject& canvas = Canvas();
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, position, size, pivot;
        Rect expected;  // on a 540 x 960 screen: half the reference
    };
    // In the first case the position (0, 100) puts the centre at (270, 480 + 50) on the half-size
    // screen, and a 100 x 50 box around it starts at (220, 505). In the third, the pivot is the
    // box's own top right corner, placed at (530, 950), so the box starts at (480, 925). Where the
    // anchors stretch, the size is added to the parent's: 1080 - 100 = 980, which is 490 on
    // screen.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100}, {0.5f, 0.5f}, {220, 505, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0, 0}, {-100, -100}, {0.5f, 0.5f}, {25, 25, 490, 910}},
        {"top right corner", {1, 1}, {1, 1}, {-20, -20}, {100, 50}, {1, 1}, {480, 925, 50, 25}},
        {"bottom bar", {0, 0}, {1, 0}, {0, 60}, {0, 120}, {0.5f, 0}, {0, 30, 540, 60}},
    };
    for (const Case& c : cases) {
        RectTransform& rect = Element(c.name, &canvas, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        const Rect r = ScreenRectOf(rect);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.name;
    }
}

TEST_F(CanvasTest, CanvasScaleMatchesWidthAndHeightHalfAndHalf) {
    EXPECT_FLOAT_EQ(CanvasScale({1080, 1920}), 1);
    EXPECT_FLOAT_EQ(CanvasScale({540, 960}), 0.5f);
    // The width ratio is 1 and the height ratio 0.5. They are combined as a geometric mean, sqrt(1
    // x 0.5) = 0.7071, where a plain average would give 0.75.
    EXPECT_NEAR(CanvasScale({1080, 960}), 0.7071f, 1e-4f);
}

TEST_F(CanvasTest, ChildrenFollowTheirParentsScaleAndHiddenOnesAreLeftOut) {
    GameObject& canvas = Canvas();
    RectTransform& panel = Element("Panel", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Anchored to all four corners with no extra size, the child has exactly its panel's
    // rectangle, so the panel's scale shows directly in it.
    RectTransform& child = Element("Child", &panel.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    const Rect r = ScreenRectOf(child, {1080, 1920});
    EXPECT_NEAR(r.x, 440, 0.01f);  // 400 wide around the centre, halved
    EXPECT_NEAR(r.width, 200, 0.01f);

    child.gameObject().SetActive(false);
    for (const auto& e : LayoutCanvas(*world, {1080, 1920})) EXPECT_NE(e.rect, &child);
    const auto all = LayoutCanvas(*world, {1080, 1920});
    // Only the canvas and the panel are left once the child is hidden.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rect->gameObject().name(), "Canvas");  // parents first: drawn behind
}

// Elements with no rectangle above them are canvases of their own, wherever
// they sit: nearer the root first, then in sibling order, as the objects change.
TEST_F(CanvasTest, TopLevelElementsAreFoundUnderPlainObjectsNearestTheRootFirst) {
    // Lists the top-level elements in layout order. They are told apart by width: the 10 x 10
    // elements cover all 1080 units only while they count as canvases.
    const auto tops = [&] {
        std::vector<std::string> names;
        for (const auto& e : LayoutCanvas(*world, {1080, 1920}))
            if (e.screen.width == 1080) names.push_back(e.object->name());  // a canvas covers the screen
        return names;
    };
    GameObject& a = Canvas();
    a.SetName("A");
    GameObject& holder = Make("Holder");
    GameObject& deep = Make("Deep", &holder);
    Element("B", &deep, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    RectTransform& c = Element("C", &holder, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    GameObject& d = Canvas();
    d.SetName("D");
    GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    Element("E", &hidden, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // A and D are at the root, C is one level down under Holder, and B is two levels down under
    // Deep. E is left out because its parent is inactive.
    EXPECT_EQ(tops(), (std::vector<std::string>{"A", "D", "C", "B"}));

    c.transform().SetParent(&a.transform());  // now an element of A, no longer a canvas
    hidden.SetActive(true);
    GameObject::Destroy(&d);
    // The tick lets the destruction of D take effect before the layout is read again.
    world->Tick(0.02f);
    EXPECT_EQ(tops(), (std::vector<std::string>{"A", "E", "B"}));
    const auto all = LayoutCanvas(*world, {1080, 1920});
    // A, C, E and B: C is laid out again, but as a 10 x 10 child of A, so tops() no longer lists
    // it.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].object, &c.gameObject());  // right after its new parent
}

// Puts two overlapping buttons and an entry field on one canvas. Each has a listener that writes
// into a separate InputField, so the text of record tells which listener ran last, or that none
// did.
class CanvasPointerTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject& canvas = Canvas();
        record = &Make("Record").AddComponent<InputField>();
        // Back is created before front, so front is the later sibling and lies on top where the
        // two overlap.
        back = &Element("Back", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200})
                    .gameObject()
                    .AddComponent<Button>();
        front = &Element("Front", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200})
                     .gameObject()
                     .AddComponent<Button>();
        // A listener names its target object, the component on it, the method to call and the
        // argument to pass.
        back->onClick.push_back({&record->gameObject(), "InputField", "SetText", "back"});
        front->onClick.push_back({&record->gameObject(), "InputField", "SetText", "front"});
        field = &Element("Name", &canvas, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 120})
                     .gameObject()
                     .AddComponent<InputField>();
        field->onEndEdit.push_back({&record->gameObject(), "InputField", "SetText", ""});
    }

    const Vector2 screen{1080, 1920};
    // The screen has the reference size, so the scale is 1. Back covers x 340 to 740 and front 440
    // to 840, both at y 860 to 1060: x 560 hits both, x 380 only back. The field covers x 240 to
    // 840 and y 140 to 260. Moving an element in SetUp means checking these points again.
    const Vector2 overlap{560, 960}, backOnly{380, 960}, nowhere{100, 1800}, onField{540, 200};
    CanvasPointer pointer;
    InputField* record = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    InputField* field = nullptr;
};

TEST_F(CanvasPointerTest, TheTopmostButtonIsHeldAndRunsWhenReleasedOverIt) {
    pointer.Down(*world, overlap, screen);
    EXPECT_TRUE(front->isPressed());
    EXPECT_FALSE(back->isPressed());
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), &front->gameObject());
    pointer.Up(*world, overlap, screen);
    EXPECT_EQ(record->text, "front");
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(CanvasPointerTest, ReleasingAwayFromTheButtonOrPressingNothingRunsNothing) {
    pointer.Down(*world, backOnly, screen);
    EXPECT_TRUE(back->isPressed());
    pointer.Up(*world, nowhere, screen);
    EXPECT_FALSE(back->isPressed());
    pointer.Down(*world, nowhere, screen);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    // Releasing over a button is not enough; the press must have begun on that same button.
    pointer.Up(*world, backOnly, screen);
    EXPECT_EQ(record->text, "");

    front->interactable = false;
    pointer.Down(*world, overlap, screen);
    EXPECT_TRUE(back->isPressed()) << "a button that cannot be pressed lets the one beneath take it";
}

TEST_F(CanvasPointerTest, TheEntryFieldTakesTypedTextUntilAPressElsewhere) {
    pointer.Down(*world, onField, screen);
    pointer.Up(*world, onField, screen);
    ASSERT_EQ(pointer.editing(), field);
    EXPECT_TRUE(field->isFocused());
    pointer.TypeText("Zoé");
    // The é takes two bytes in UTF-8. Removing both leaves "Zo", and "e!" makes it "Zoe!";
    // removing one would leave a broken letter in the text.
    pointer.Backspace();  // one whole character, not one byte
    pointer.TypeText("e!");
    EXPECT_EQ(field->text, "Zoe!");
    pointer.Down(*world, nowhere, screen);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(pointer.editing(), nullptr);
    EXPECT_EQ(record->text, "Zoe!") << "ending the edit passes the text on";
}

TEST_F(CanvasPointerTest, TypingStopsAtTheLimitInLettersAndKeepsEveryLetterWhole) {
    field->characterLimit = 4;
    pointer.Down(*world, onField, screen);
    pointer.Up(*world, onField, screen);
    // The limit counts letters, not bytes: the four that fit take 2 + 3 + 4 + 2 = 11 bytes, and
    // the fifth is dropped.
    for (const char* typed : {"ë", "日", "😀", "ñ", "é"}) pointer.TypeText(typed);
    EXPECT_EQ(field->text, "ë日😀ñ");
    pointer.Backspace();
    pointer.Backspace();
    // Two letters were removed, so the limit of 4 leaves room. The unfinished sequence becomes a
    // single replacement character, not one for each byte.
    pointer.TypeText("\xE6\x97");  // the first two bytes of a three-byte letter
    EXPECT_EQ(field->text, "ë日\uFFFD");
    // Submit ends the edit as a press elsewhere does, so the listener receives the text.
    pointer.Submit();
    EXPECT_EQ(record->text, "ë日\uFFFD");
}

}  // namespace
}  // namespace snowroll
