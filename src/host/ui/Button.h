#pragma once
// A button bound to operations by name. While the finger is on it, it is the
// selected element (steering ignores the pointer then); releasing it runs its
// calls. Click() runs them directly (the headless runner presses buttons so).
#include <vector>

#include "host/core/Behaviour.h"
#include "host/ui/BoundCall.h"

namespace snowroll {

class Button : public Behaviour {
    SNOWROLL_BEHAVIOUR(Button)
public:
    bool interactable = true;
    std::vector<BoundCall> onClick;

    // Runs the bound calls when the button is active, enabled and interactable.
    bool Click();
    void Press();
    // Ends a press; runs the calls when the finger was lifted over the button.
    void Release(bool overButton);
    bool isPressed() const { return pressed_; }

    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace snowroll
