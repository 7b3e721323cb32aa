/*
 * Hands pointer, text and app-state inputs to the canvas, the game's input queue or the ad
 * network, after giving them to the recorder if one is set. Apply sends recorded inputs through
 * the same methods, so a replay can itself be recorded. Canvas presses are passed along with
 * screen_, so the size should be set before them.
 */
#include "host/platform/replay/InputFeed.h"

#include "host/ads/AdNetwork.h"
#include "host/core/World.h"
#include "host/input/Input.h"

namespace snowroll::replay {

void InputFeed::SetScreen(Vector2 pixels) {
    screen_ = pixels;
    if (recorder_) recorder_->SetScreen(pixels);
}

void InputFeed::Down(Vector2 at) {
    Record({Input::Kind::Down, at, {}});
    canvas_.Down(world_, at, screen_);
    snowroll::Input::QueueDown(at);
}

// The canvas is not told of moves; it gets positions only from Down and Up.
void InputFeed::Move(Vector2 at) {
    Record({Input::Kind::Move, at, {}});
    snowroll::Input::QueueMove(at);
}

void InputFeed::Up(Vector2 at) {
    Record({Input::Kind::Up, at, {}});
    // QueueUp takes no position, so the release point has to be queued as a move before it.
    snowroll::Input::QueueMove(at);
    canvas_.Up(world_, at, screen_);
    snowroll::Input::QueueUp();
}

void InputFeed::TypeText(const std::string& utf8) {
    Record({Input::Kind::Text, {0, 0}, utf8});
    canvas_.TypeText(utf8);
}

void InputFeed::Backspace() {
    Record({Input::Kind::Backspace, {0, 0}, {}});
    canvas_.Backspace();
}

void InputFeed::Submit() {
    Record({Input::Kind::Submit, {0, 0}, {}});
    canvas_.Submit();
}

void InputFeed::SetBackground(bool background) {
    // Recorded even when the world has no ad network to tell.
    Record({background ? Input::Kind::Background : Input::Kind::Foreground, {0, 0}, {}});
    if (auto* network = world_.FindSystem<ads::AdNetwork>())
        network->SetAppState(background ? ads::AppState::Background : ads::AppState::Foreground);
}

void InputFeed::Apply(const Input& input) {
    switch (input.kind) {
        case Input::Kind::Down:
            return Down(input.at);
        case Input::Kind::Move:
            return Move(input.at);
        case Input::Kind::Up:
            return Up(input.at);
        case Input::Kind::Text:
            return TypeText(input.text);
        case Input::Kind::Backspace:
            return Backspace();
        case Input::Kind::Submit:
            return Submit();
        case Input::Kind::Background:
        case Input::Kind::Foreground:
            return SetBackground(input.kind == Input::Kind::Background);
        case Input::Kind::Script:
            return;
    }
}

void InputFeed::Record(Input input) {
    if (recorder_) recorder_->Add(std::move(input));
}

}  // namespace snowroll::replay
