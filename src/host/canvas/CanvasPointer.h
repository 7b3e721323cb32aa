#pragma once
// The finger on the interface: a press lands on the topmost active button or
// entry field under it. A button is pressed (and selected) until the finger
// lifts, and runs its operation when lifted over it; a field starts editing
// and takes typed text until Enter or a press elsewhere ends the edit. The
// pointer still reaches the game: steering sees the selection and holds off.
#include <string>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/ui/Button.h"
#include "host/ui/InputField.h"

namespace snowroll {

class World;

class CanvasPointer {
public:
    // Positions are pixels, origin bottom left, on a screen of screenPixels.
    void Down(const World& world, Vector2 position, Vector2 screenPixels);
    void Up(const World& world, Vector2 position, Vector2 screenPixels);

    // Keyboard text for the field being edited.
    void TypeText(const std::string& utf8);
    void Backspace();
    void Submit();
    InputField* editing() const { return editing_.Get(); }

private:
    Ref<Button> pressed_;
    Ref<InputField> editing_;
};

}  // namespace snowroll
