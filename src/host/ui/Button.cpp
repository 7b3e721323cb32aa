/*
 * Turns a press and a release over the button into one click that runs the bound calls; the button
 * is the event system's selected object in between.
 */
#include "host/ui/Button.h"

#include "host/core/GameObject.h"
#include "host/ui/EventSystem.h"

namespace snowroll {

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    RunAll(onClick);
    return true;
}

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    pressed_ = true;
    EventSystem::SetSelectedGameObject(&gameObject());
}

void Button::Release(bool overButton) {
    if (!pressed_) return;
    // Cleared before the click, whose calls may disable this button or release it again.
    pressed_ = false;
    EventSystem::Deselect(gameObject());
    if (overButton) Click();
}

// Drops a press under way, so a release that comes after the button was hidden does not click.
void Button::OnDisable() {
    pressed_ = false;
    EventSystem::Deselect(gameObject());
}

SNOWROLL_REGISTER(Button, {SNOWROLL_FIELD(Button, interactable), SNOWROLL_FIELD(Button, onClick)},
                  {SNOWROLL_METHOD(Button, Click)})

}  // namespace snowroll
