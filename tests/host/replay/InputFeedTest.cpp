/*
 * Plays one set of player inputs through an InputFeed with a Recorder attached, loads the
 * recording and applies its inputs to a second feed in the same world. Both passes must leave the
 * same texts behind: the one the button's click writes and the one typed into the field. The
 * screen size travels with the frame and not as an input, so it is set on its own in both passes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/canvas/CanvasLayout.h"
#include "host/platform/replay/InputFeed.h"
#include "host/platform/replay/Replay.h"
#include "host/ui/Button.h"
#include "host/ui/InputField.h"
#include "support/WorldFixture.h"

namespace snowroll::replay {
namespace {

// A button and an entry field on a canvas; the button's press and the field's
// finished edit are written into a record field.
class InputFeedTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject& canvas = Make("Canvas");
        canvas.AddComponent<RectTransform>();
        record = &Make("Record").AddComponent<InputField>();
        auto& buttonRect = Make("Go", &canvas).AddComponent<RectTransform>();
        buttonRect.sizeDelta = {400, 200};
        Button& button = buttonRect.gameObject().AddComponent<Button>();
        button.onClick.push_back({&record->gameObject(), "InputField", "SetText", "pressed"});
        auto& fieldRect = Make("Name", &canvas).AddComponent<RectTransform>();
        // Anchored to the middle of the bottom edge and raised by 200: on a 1080 by 1920 screen
        // that is x = 0.5 * 1080 = 540, y = 200, the point onField taps. Moving the field means
        // changing onField too.
        fieldRect.anchorMin = fieldRect.anchorMax = {0.5f, 0};
        fieldRect.anchoredPosition = {0, 200};
        fieldRect.sizeDelta = {600, 120};
        field = &fieldRect.gameObject().AddComponent<InputField>();
    }

    // What a player did in the window: a tap on the button, a name typed.
    void Play(InputFeed& feed) {
        feed.SetScreen(screen);
        feed.Down(onButton);
        // The finger slips by 5 and 2 pixels, still well inside the 400 by 200 button, so the
        // release counts as a click.
        feed.Move({545, 962});
        feed.Up({545, 962});
        feed.Down(onField);
        feed.Up(onField);
        feed.TypeText("Zoé");
        // Takes back the whole "é", which is two bytes in UTF-8, so that "Zoé" becomes "Zo" and
        // the next text makes it "Zoe".
        feed.Backspace();
        feed.TypeText("e");
        feed.Submit();
        feed.SetBackground(true);
        feed.SetBackground(false);
    }

    const Vector2 screen{1080, 1920};
    const Vector2 onButton{540, 960}, onField{540, 200};
    InputField* record = nullptr;
    InputField* field = nullptr;
};

TEST_F(InputFeedTest, RecordedInputsAppliedAgainDoWhatTheLiveOnesDid) {
    const auto file = std::filesystem::temp_directory_path() / ("snowroll-feed-" + std::to_string(::getpid()));
    {
        Recorder recorder;
        ASSERT_TRUE(recorder.Open(file.string(), Session{}));
        InputFeed live(*world);
        live.SetRecorder(&recorder);
        Play(live);
        recorder.EndFrame(0.02f);
    }
    ASSERT_EQ(record->text, "pressed");
    ASSERT_EQ(field->text, "Zoe");

    std::string error;
    const auto session = LoadSession(file.string(), error);
    // Removed as soon as it is loaded, so a failed check below leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(session) << error;
    ASSERT_EQ(session->frames.size(), 1u);
    const Frame& frame = session->frames[0];
    EXPECT_EQ(frame.screen, screen);
    // Three inputs for the button, two for the tap on the field, then text, backspace, text,
    // submit, background and foreground: 3 + 2 + 6 = 11. The first text is therefore at index 5
    // and the background at index 9.
    ASSERT_EQ(frame.inputs.size(), 11u);
    EXPECT_EQ(frame.inputs[0], (Input{Input::Kind::Down, onButton, {}}));
    EXPECT_EQ(frame.inputs[5], (Input{Input::Kind::Text, {0, 0}, "Zoé"}));
    EXPECT_EQ(frame.inputs[9].kind, Input::Kind::Background);

    // Emptied first, so the texts checked at the end can only come from the second feed.
    record->text.clear();
    field->text.clear();
    InputFeed again(*world);
    again.SetScreen(*frame.screen);
    for (const Input& input : frame.inputs) again.Apply(input);
    EXPECT_EQ(record->text, "pressed");
    EXPECT_EQ(field->text, "Zoe");
}

}  // namespace
}  // namespace snowroll::replay
