/*
 * Carries a text through an edit: BeginEdit takes the selection, SetText repairs, cuts and shows
 * the value, and EndEdit gives the selection back and runs the bound calls. Update shows the text
 * again, so a direct write to `text` reaches the label too, though without the repair or the
 * limit.
 */
#include "host/ui/InputField.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/text/Utf8.h"
#include "host/ui/EventSystem.h"

namespace snowroll {

void InputField::BeginEdit() {
    if (!interactable || !isActiveAndEnabled()) return;
    focused_ = true;
    EventSystem::SetSelectedGameObject(&gameObject());
}

void InputField::SetText(const std::string& value) {
    std::string letters = value;
    if (!utf8::IsValid(value)) {
        Log::Error("ui: InputField on {}: text that is not UTF-8 was given; its bad bytes are replaced", name());
        letters = utf8::Repaired(value);
    }
    // Cut only after the repair, so the letters are counted over valid UTF-8.
    if (characterLimit > 0) letters = utf8::FirstLetters(letters, static_cast<size_t>(characterLimit));
    text = std::move(letters);
    ShowText();
}

void InputField::EndEdit() {
    focused_ = false;
    EventSystem::Deselect(gameObject());
    if (!isActiveAndEnabled()) return;
    // The calls share this copy, so one that sets the field's text does not change what the later
    // ones receive.
    const std::string edited = text;
    RunAll(onEndEdit, &edited);
}

void InputField::Update() { ShowText(); }

// Being switched off drops the edit without running the end-of-edit calls.
void InputField::OnDisable() {
    focused_ = false;
    EventSystem::Deselect(gameObject());
}

void InputField::ShowText() {
    if (Text* label = textComponent.Get()) label->text = text;
    if (Text* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

SNOWROLL_REGISTER(InputField,
                  {SNOWROLL_FIELD(InputField, text), SNOWROLL_FIELD(InputField, characterLimit),
                   SNOWROLL_FIELD(InputField, interactable), SNOWROLL_FIELD(InputField, textComponent),
                   SNOWROLL_FIELD(InputField, placeholder), SNOWROLL_FIELD(InputField, onEndEdit)},
                  {SNOWROLL_METHOD(InputField, BeginEdit), SNOWROLL_METHOD(InputField, SetText),
                   SNOWROLL_METHOD(InputField, EndEdit)})

}  // namespace snowroll
