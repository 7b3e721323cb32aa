/*
 * Builds the full-screen ad card and the banner strip, and drives the card while it is up.
 * AdNetwork decides when either exists; the card asks the current world for that network each
 * frame to refresh its countdown, and its close button leads back to the network. The parts find
 * each other by text: the child name "Countdown", and the component and method names in the
 * button's call.
 */
#include "host/ads/AdCard.h"

#include <fmt/format.h>
#include <cmath>

#include "host/ads/AdNetwork.h"
#include "host/core/TypeInfo.h"
#include "host/core/World.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace snowroll::ads {
namespace {

const char* Headline(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdFormat::AppOpen:
            return "App-open ad";
        // A banner would get this text too, but AdNetwork::Load refuses to make a full-screen ad
        // of one.
        default:
            return "Interstitial";
    }
}

RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// Both anchors take the same point, so the box is a fixed size around it and does not stretch with
// the parent.
Text& Label(GameObject& parent, std::string name, std::string text, int size, Color color, Vector2 anchor,
            Vector2 box) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    Place(object, anchor, anchor, {0, 0}, box);
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

// The world takes ownership of the object, so callers hold only a reference.
GameObject& LastingRoot(World& world, std::string name) {
    return world.AddRoot(world.PersistentScene(), std::make_unique<GameObject>(std::move(name)));
}

}  // namespace

std::string CountdownText(bool rewarded, float secondsLeft) {
    if (secondsLeft <= 0) return rewarded ? "Reward earned" : "Closing";
    // Rounding up keeps the number from reaching zero early: 3.2 seconds left shows 4, and 0.1
    // still shows 1 until the time is up.
    const int whole = static_cast<int>(std::ceil(secondsLeft));
    return fmt::format("{} in {}", rewarded ? "Reward" : "Ends", whole);
}

void AdCard::Close() {
    // The network is looked up at each press, not stored, so a press with no world or network does
    // nothing. The network decides whether the reward is due.
    if (auto* network = World::Current() ? World::Current()->FindSystem<AdNetwork>() : nullptr) network->CloseShowing();
}

void AdCard::Update() {
    auto* network = World::Current() ? World::Current()->FindSystem<AdNetwork>() : nullptr;
    GameObject* countdown = gameObject().FindChild("Countdown");
    // Showing() is null once the ad has finished, so this check has to come before the format is
    // read from it.
    if (!network || !network->Showing() || !countdown) return;
    const AdFormat format = network->Showing()->format();
    const bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    if (auto* text = countdown->GetComponent<Text>()) text->text = CountdownText(rewarded, network->SecondsLeft());
}

GameObject& MakeAdCard(World& world, const FullScreenAd& ad) {
    GameObject& card = LastingRoot(world, "AdCard");
    Place(card, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    card.AddComponent<Image>().color = Color{0.07f, 0.09f, 0.13f, 0.97f};
    // A button with nothing to run: a press on the card lands here, not on the game.
    card.AddComponent<Button>();
    card.AddComponent<AdCard>();

    const Color white{1, 1, 1, 1}, soft{0.75f, 0.8f, 0.9f, 1};
    Label(card, "Title", "Advertisement", 56, soft, {0.5f, 0.9f}, {900, 90});
    Label(card, "Format", Headline(ad.format()), 72, white, {0.5f, 0.82f}, {1000, 110});

    GameObject& picture = GameObject::Create("Picture", &card);
    Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {860, 860});
    picture.AddComponent<Image>().color = Color{0.2f, 0.55f, 0.95f, 1};
    Label(picture, "Pitch", "Your game here", 80, white, {0.5f, 0.55f}, {800, 120});
    Label(picture, "Unit", ad.unitId(), 30, Color{0.9f, 0.95f, 1, 0.8f}, {0.5f, 0.35f}, {820, 60});

    const bool rewarded = ad.format() == AdFormat::Rewarded || ad.format() == AdFormat::RewardedInterstitial;
    // The first text uses the full video length, since Open has just set the end that far ahead;
    // Update then takes over. With no network the length is 0 and the text reads as already
    // finished.
    const float seconds = world.FindSystem<AdNetwork>() ? world.FindSystem<AdNetwork>()->settings().videoSeconds : 0;
    Label(card, "Countdown", CountdownText(rewarded, seconds), 64, white, {0.5f, 0.16f}, {900, 100});

    GameObject& close = GameObject::Create("AdCloseButton", &card);
    Place(close, {1, 1}, {1, 1}, {-100, -100}, {130, 130});
    close.AddComponent<Image>().color = Color{1, 1, 1, 0.18f};
    auto& button = close.AddComponent<Button>();
    BoundCall call;
    // The button's call names its target as text, so renaming the class or the method means
    // changing these strings and the registration below.
    call.target = &card;
    call.component = "AdCard";
    call.method = "Close";
    button.onClick.push_back(std::move(call));
    Label(close, "Cross", "X", 72, white, {0.5f, 0.5f}, {130, 130});
    return card;
}

GameObject& MakeBannerStrip(World& world, float height) {
    // A top-level element covers the screen, so the strip is its child.
    GameObject& root = LastingRoot(world, "AdBanner");
    Place(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject& strip = GameObject::Create("Strip", &root);
    // Anchored along the bottom edge and raised by half its height: at 150 the centre sits at 75,
    // so the strip's lower edge meets the screen's.
    Place(strip, {0, 0}, {1, 0}, {0, height / 2}, {0, height});
    strip.AddComponent<Image>().color = Color{0.96f, 0.96f, 0.98f, 1};
    Label(strip, "Caption", "Ad  ·  your game here", 44, Color{0.2f, 0.25f, 0.35f, 1}, {0.5f, 0.5f}, {1000, height});
    return root;
}

SNOWROLL_REGISTER(AdCard, {}, {SNOWROLL_METHOD(AdCard, Close)})

}  // namespace snowroll::ads
