/*
 * Checks how a panel's anchors follow the screen's safe area on a 540 by 960 screen. The
 * controller turns the area into fractions of the screen, and does so on a frame after the area or
 * the banner's state has changed, not on every frame.
 */
#include <gtest/gtest.h>

#include "host/ads/AdNetwork.h"
#include "host/ads/AdSettings.h"
#include "host/prefs/PlayerPrefs.h"
#include "screens/SafeAreaController.h"
#include "services/AdsManager.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

class SafeAreaTest : public test::WorldFixture {
protected:
    // Preferences are kept in memory and opened before the world is set up.
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
        Screen::SetSize({540, 960});
    }
    RectTransform& MakePanel() {
        GameObject& object = Make("SafePanel");
        RectTransform& rect = object.AddComponent<RectTransform>();
        object.AddComponent<SafeAreaController>();
        return rect;
    }
};

TEST_F(SafeAreaTest, ANotchedSafeAreaRefitsThePanelOnTheNextFrame) {
    RectTransform& panel = MakePanel();
    EXPECT_EQ(panel.anchorMin, Vector2(0, 0));
    EXPECT_EQ(panel.anchorMax, Vector2(1, 1));

    // 48 px of notch at the top, 27 px of rounded corner and home bar at the bottom, 12 px at the left.
    Screen::SetSafeArea({12, 27, 528, 885});
    // Still the old anchors: setting the area alone moves nothing until a frame runs.
    EXPECT_EQ(panel.anchorMax, Vector2(1, 1));
    Frames(1);
    EXPECT_FLOAT_EQ(panel.anchorMin.x, 12.0f / 540);
    EXPECT_FLOAT_EQ(panel.anchorMin.y, 27.0f / 960);
    // The area is given as left, bottom, width and height, so the right edge is 12 + 528 = 540,
    // the full width, and the top is 27 + 885 = 912, which leaves 48 px above.
    EXPECT_FLOAT_EQ(panel.anchorMax.x, 1);
    EXPECT_FLOAT_EQ(panel.anchorMax.y, 912.0f / 960);

    Screen::ClearSafeArea();
    Frames(1);
    EXPECT_EQ(panel.anchorMin, Vector2(0, 0));
    EXPECT_EQ(panel.anchorMax, Vector2(1, 1));
}

TEST_F(SafeAreaTest, TheBannerComingOrGoingAppliesTheSafeAreaAgain) {
    world->GetSystem<ads::AdNetwork>().Configure(*ads::ParseAdSettings("available", nullptr));
    AdsManager& ads = Make("AdsManager").AddComponent<AdsManager>();
    // The state is fixed before the panel's first frame, so that only the later switch counts as a
    // change.
    ads.SetIsBannerShowing(false);
    RectTransform& panel = MakePanel();
    Frames(1);
    panel.anchorMin = {0.3f, 0.3f};  // moved by something else
    Frames(1);
    EXPECT_EQ(panel.anchorMin, Vector2(0.3f, 0.3f));  // nothing changed, nothing applied
    ads.SetIsBannerShowing(true);
    Frames(1);
    EXPECT_EQ(panel.anchorMin, Vector2(0, 0));
}

}  // namespace
}  // namespace snowroll
