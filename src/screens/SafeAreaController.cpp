/*
 * Polls the safe area on creation and every frame: Refresh compares it with the last one applied,
 * and ApplySafeArea runs on a difference. A change in the banner's state runs it once more, even
 * with the same area.
 */
#include "screens/SafeAreaController.h"

#include "host/core/Log.h"
#include "services/AdsManager.h"

namespace snowroll {

void SafeAreaController::Awake() {
    Panel = gameObject().GetComponent<RectTransform>();
    if (!Panel.Get()) Log::Error("SafeAreaController: {} has no layout rectangle to fit", gameObject().name());
    Refresh();
}

void SafeAreaController::Update() { Refresh(); }

void SafeAreaController::Refresh() {
    const Rect safeArea = Screen::safeArea();
    if (safeArea != LastSafeArea) ApplySafeArea(safeArea);
    if (AdsManager* ads = AdsManager::Instance) {
        const bool banner = ads->isBannerShowing();
        if (banner != lastFrameBannerisShowing) ApplySafeArea(safeArea);
        lastFrameBannerisShowing = banner;
    }
}

void SafeAreaController::ApplySafeArea(const Rect& r) {
    LastSafeArea = r;
    RectTransform* panel = Panel.Get();
    const Vector2 screen = Screen::size();
    if (!panel || screen.x <= 0 || screen.y <= 0) return;
    // Anchors are fractions of the screen: on 1000 by 2000, with a safe area from y 100 and 1800
    // high, y runs from 0.05 to 0.95.
    panel->anchorMin = {r.x / screen.x, r.y / screen.y};
    panel->anchorMax = {(r.x + r.width) / screen.x, (r.y + r.height) / screen.y};
}

SNOWROLL_REGISTER(SafeAreaController,
                  {SNOWROLL_FIELD(SafeAreaController, Panel),
                   SNOWROLL_FIELD(SafeAreaController, lastFrameBannerisShowing)},
                  {})

}  // namespace snowroll
