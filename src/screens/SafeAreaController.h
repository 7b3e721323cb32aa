#pragma once
// Fits its own interface panel into the screen's safe area (clear of a
// notch or rounded corners), again whenever the safe area changes or the
// banner comes or goes.
#include "host/core/Behaviour.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Screen.h"

namespace snowroll {

class SafeAreaController : public Behaviour {
    SNOWROLL_BEHAVIOUR(SafeAreaController)
public:
    Ref<RectTransform> Panel;
    Rect LastSafeArea;
    bool lastFrameBannerisShowing = false;

    void Awake() override;
    void Update() override;

private:
    void Refresh();
    void ApplySafeArea(const Rect& r);
};

}  // namespace snowroll
