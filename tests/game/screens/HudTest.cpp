/*
 * These tests drive the gameplay screen's settings panel, sound and vibration switches, offer
 * buttons, extra-gold reward and rating link. MakeHud builds the scene and wires its parts into
 * the controller, after which a test calls the controller's handlers directly and reads the
 * results from scene objects, saved settings and the wallet. The remote config flags, saved
 * switches and app identifier live outside the fixture object, so a test sets them before the step
 * that reads them. The offer-button test skips MakeHud and builds a bare canvas per combination.
 */
#include <ostream>

#include "audio/Sounds.h"
#include "audio/Vibrations.h"
#include "game/MatchFixture.h"
#include "host/audio/AudioSource.h"
#include "host/store/StoreListing.h"
#include "host/ui/RectTransform.h"
#include "host/url/Url.h"
#include "match/SavedKeys.h"
#include "services/RemoteConfigSettings.h"
#include "support/CaseName.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

// The main screen's offers and the settings panel with its two switches.
class HudTest : public test::MatchFixture {
protected:
    // The two flags are static and outlive a test. The offer-button test ends with both true,
    // which would leak into the next test without this reset.
    void TearDown() override {
        RemoteConfigSettings::AdsEnabled = false;
        RemoteConfigSettings::RewardedVideoAvailable = false;
        MatchFixture::TearDown();
    }
    // Needs to run before a test touches the pointers below. Passing false leaves the scene
    // without a Vibrations component, while the vibration knob is still made and wired.
    GameController& MakeHud(bool withVibrations = true) {
        GameObject& managers = Make("Sounds");
        sounds = &managers.AddComponent<Sounds>();
        click = &Make("ClickSound", &managers).AddComponent<AudioSource>();
        sounds->ClickSound = click;
        if (withVibrations) managers.AddComponent<Vibrations>();
        GameController& match = MakeMatch();
        GameObject& canvas = ui->gameObject();
        settings = &Make("SettingsPanel", &canvas);
        settings->SetActive(false);
        soundKnob = &Knob("SoundKnob");
        vibrationKnob = &Knob("VibrationKnob");
        extraGold = &Make("ExtraGoldButton", &canvas);
        extraSnow = &Make("ExtraSnowButton", &canvas);
        ui->SettingsPanel = settings;
        ui->SoundButtonImage = &soundKnob->gameObject().AddComponent<Image>();
        ui->VibrationButtonImage = &vibrationKnob->gameObject().AddComponent<Image>();
        ui->ExtraGoldButton = extraGold;
        ui->ExtraSnowButton = extraSnow;
        wallet = &Make("Wallets").AddComponent<GoldController>();
        // The frame runs once the controller's fields are wired, and play mode is set after it, so
        // the test starts in Play whatever that frame did.
        Frames(1);
        match.GameMode = Mode::Play;
        return match;
    }
    RectTransform& Knob(const char* name) {
        RectTransform& rect = Make(name, settings).AddComponent<RectTransform>();
        // Neither coordinate matches a switch position (x of 55 or -55, y of 0), so a knob still
        // at 7, 7 was not moved.
        rect.anchoredPosition = {7, 7};
        return rect;
    }

    // Null until MakeHud fills them in.
    Sounds* sounds = nullptr;
    AudioSource* click = nullptr;
    GameObject* settings = nullptr;
    RectTransform* soundKnob = nullptr;
    RectTransform* vibrationKnob = nullptr;
    GameObject* extraGold = nullptr;
    GameObject* extraSnow = nullptr;
    GoldController* wallet = nullptr;
};

TEST_F(HudTest, TheSettingsPanelPausesTheMatchAndScaledTimeUntilItCloses) {
    GameController& match = MakeHud();
    // Queued as a probe: 60 frames at a time scale of 0 must not use up its 0.1 s, while 0.15 s
    // after closing must.
    ui->Invoke("ShowScreen", 0.1f);
    ui->OnSettings();
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_EQ(match.GameMode, Mode::Pause);
    EXPECT_EQ(Time::timeScale(), 0);
    Frames(60);
    EXPECT_FALSE(completionPanel->activeSelf());  // delayed calls stand still

    ui->OnCancel();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_EQ(match.GameMode, Mode::Play);
    EXPECT_EQ(Time::timeScale(), 1);
    RunFor(0.15);
    EXPECT_TRUE(completionPanel->activeSelf());
    // One click for opening the panel and one for closing it.
    EXPECT_EQ(sounds->PlayCount("ClickSound"), 2);
}

// An x of 55 means on and -55 means off.
struct KnobCase {
    const char* name;
    bool muted;
    bool silent;
    bool withVibrations;
    float soundX;
    float vibrationX;  // 7: left where it was
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const KnobCase& c, std::ostream* os) { *os << c.name; }

class KnobTest : public HudTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(KnobTest, OpeningTheSettingsPlacesEachKnobOnItsSide) {
    const KnobCase& c = GetParam();
    // Saved before the scene is built, so anything that reads the switches while starting up
    // already sees this row's values.
    saved::isMuted.Set(c.muted);
    saved::isSilent.Set(c.silent);
    MakeHud(c.withVibrations);
    ui->OnSettings();
    EXPECT_EQ(soundKnob->anchoredPosition, Vector2(c.soundX, 0));
    // A moved knob also lands on y 0, as in (-55, 0), while an untouched one keeps both sevens.
    EXPECT_EQ(vibrationKnob->anchoredPosition, Vector2(c.vibrationX, c.vibrationX == 7 ? 7 : 0));
}

// In the last row vibration is saved as silent, yet its knob stays at 7: the saved value alone
// does not move it when no Vibrations component exists. The sound knob still goes to -55.
INSTANTIATE_TEST_SUITE_P(Knobs, KnobTest,
                         ::testing::Values(KnobCase{"both on", false, false, true, 55, 55},
                                           KnobCase{"sound muted", true, false, true, -55, 55},
                                           KnobCase{"vibration silent", false, true, true, 55, -55},
                                           KnobCase{"no haptics manager", true, true, false, -55, 7}),
                         test::NamedCase());

TEST_F(HudTest, TheSwitchesFlipTheirSettingsAndMoveTheirKnobs) {
    MakeHud();
    ui->OnSettings();
    ui->SoundButtonClick();
    EXPECT_TRUE(Sounds::isMuted());
    EXPECT_EQ(soundKnob->anchoredPosition.x, -55);
    // Muting has to reach the audio source that already exists, not just the saved switch.
    EXPECT_EQ(click->volume, 0);
    ui->VibrationButtonClick();
    EXPECT_TRUE(Vibrations::isSilent());
    EXPECT_EQ(vibrationKnob->anchoredPosition.x, -55);
    ui->SoundButtonClick();
    ui->VibrationButtonClick();
    EXPECT_FALSE(Sounds::isMuted());
    EXPECT_FALSE(Vibrations::isSilent());
    EXPECT_EQ(soundKnob->anchoredPosition.x, 55);
    EXPECT_EQ(vibrationKnob->anchoredPosition.x, 55);
    EXPECT_EQ(click->volume, 1);
}

TEST_F(HudTest, TheOfferButtonsShowOnlyWhenAdsAndRewardedVideosAreBothSwitchedOn) {
    struct Case {
        bool ads, videos, shown;
    };
    for (const Case& c :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        RemoteConfigSettings::AdsEnabled = c.ads;
        RemoteConfigSettings::RewardedVideoAvailable = c.videos;
        GameObject& canvas = Make("Canvas");
        // The canvas stays inactive while it is put together, so the controller wakes with both
        // button fields set. Waking it earlier would have it decide with no buttons to show or
        // hide.
        canvas.SetActive(false);
        GameObject& gold = Make("ExtraGoldButton", &canvas);
        GameObject& snow = Make("ExtraSnowButton", &canvas);
        auto& controller = canvas.AddComponent<GamePlayUIController>();
        controller.ExtraGoldButton = &gold;
        controller.ExtraSnowButton = &snow;
        canvas.SetActive(true);
        // A failure prints the two flags side by side, so 10 means ads on and videos off.
        EXPECT_EQ(gold.activeSelf(), c.shown) << c.ads << c.videos;
        EXPECT_EQ(snow.activeSelf(), c.shown) << c.ads << c.videos;
        GameObject::Destroy(&canvas);
        // Lets the destroyed canvas go before the next row builds one with the same names.
        Frames(1);
    }
}

TEST_F(HudTest, TheExtraGoldVideoPays500IntoTheLevelsGoldAndHidesItsButton) {
    MakeHud();
    wallet->SetGold(20);
    // Calls the handler for a finished video directly, so no ad is needed. SetGold does not count
    // towards the level's gold: the wallet reads 20 + 500 = 520 but levelGold just 500.
    ui->OnSuccessfullyWatchingExtraGoldAd();
    EXPECT_EQ(wallet->Gold(), 520);
    EXPECT_EQ(wallet->levelGold, 500);
    EXPECT_FALSE(extraGold->activeSelf());
    EXPECT_TRUE(extraSnow->activeSelf());
}

TEST_F(HudTest, RatingOpensTheStorePageOfTheAppsOwnIdentifier) {
    MakeHud();
    const std::string before = StoreListing::AppIdentifier();
    // The space and the ampersand must be escaped as %20 and %26. A raw ampersand would end the id
    // parameter early.
    StoreListing::SetAppIdentifier("com.snow roll&beta");
    // Has to exist before OnRateUs runs in order to record the link it opens.
    UrlCapture opened;
    ui->OnRateUs();
    StoreListing::SetAppIdentifier(before);
    EXPECT_EQ(opened.Opened(),
              std::vector<std::string>{std::string(StoreListing::kListingPage) + "?id=com.snow%20roll%26beta"});
}

}  // namespace
}  // namespace snowroll
