/*
 * Turns presses, lifts and typed text into calls on buttons and entry fields. Down remembers the
 * pressed button or the field being edited, and Up and the text methods act on what it remembered.
 * The layout is computed anew for each press, and for a lift that follows a pressed button.
 */
#include "host/canvas/CanvasPointer.h"

#include "host/canvas/CanvasLayout.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/text/Utf8.h"

namespace snowroll {
namespace {

struct Hit {
    Button* button = nullptr;
    InputField* field = nullptr;
};

// Walks the back-to-front list from its end. Elements with no usable button or field are passed
// over, so a press on a label reaches the button behind it.
Hit TopmostAt(const World& world, Vector2 position, Vector2 screenPixels) {
    const auto elements = LayoutCanvas(world, screenPixels);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!Contains(it->screen, position)) continue;
        GameObject& object = *it->object;
        auto* button = object.GetComponent<Button>();
        if (button && button->isActiveAndEnabled() && button->interactable) return {button, nullptr};
        auto* field = object.GetComponent<InputField>();
        if (field && field->isActiveAndEnabled() && field->interactable) return {nullptr, field};
    }
    return {};
}

}  // namespace

void CanvasPointer::Down(const World& world, Vector2 position, Vector2 screenPixels) {
    const Hit hit = TopmostAt(world, position, screenPixels);
    // The old edit ends before the new target reacts; pressing the field already being edited
    // leaves its edit running.
    if (InputField* field = editing_.Get(); field && field != hit.field) Submit();
    if (hit.button) {
        hit.button->Press();
        pressed_ = hit.button;
    } else if (hit.field && hit.field != editing_.Get()) {
        hit.field->BeginEdit();
        editing_ = hit.field;
    }
}

void CanvasPointer::Up(const World& world, Vector2 position, Vector2 screenPixels) {
    Button* button = pressed_.Get();
    // Cleared before Release, so the press is already over while the button reacts.
    pressed_.Reset();
    if (!button) return;
    // Release gets true only if the same button is still topmost under the finger.
    button->Release(TopmostAt(world, position, screenPixels).button == button);
}

void CanvasPointer::TypeText(const std::string& utf8) {
    if (InputField* field = editing_.Get()) field->SetText(field->text + utf8);
}

void CanvasPointer::Backspace() {
    InputField* field = editing_.Get();
    if (!field || field->text.empty()) return;
    field->SetText(std::string(utf8::WithoutLastLetter(field->text)));
}

void CanvasPointer::Submit() {
    InputField* field = editing_.Get();
    // Forgotten before EndEdit, so editing() is already null while that runs.
    editing_.Reset();
    if (field) field->EndEdit();
}

}  // namespace snowroll
