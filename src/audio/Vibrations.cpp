#include "audio/Vibrations.h"

#include "host/core/GameObject.h"
#include "host/haptics/Haptics.h"
#include "match/SavedKeys.h"

namespace snowroll {
namespace {

void Ask(HapticPattern pattern) {
    if (!Vibrations::isSilent()) Haptics::Request(pattern);
}

}  // namespace

Vibrations* Vibrations::Instance = nullptr;

// The first manager lasts for the run; one that a later scene brings gives way.
void Vibrations::Awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
}

void Vibrations::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Vibrations::OnSelection() { Ask(HapticPattern::Selection); }
void Vibrations::OnLowVib() { Ask(HapticPattern::LightImpact); }
void Vibrations::OnMediumVib() { Ask(HapticPattern::MediumImpact); }
void Vibrations::OnHighVib() { Ask(HapticPattern::Success); }
// The facility rumbles a connected game controller for the failure pattern.
void Vibrations::OnFailure() { Ask(HapticPattern::Failure); }

bool Vibrations::isSilent() { return saved::isSilent.Get(); }
void Vibrations::isSilent(bool value) { saved::isSilent.Set(value); }

SNOWROLL_REGISTER(Vibrations, {},
                  {SNOWROLL_METHOD(Vibrations, OnSelection), SNOWROLL_METHOD(Vibrations, OnLowVib),
                   SNOWROLL_METHOD(Vibrations, OnMediumVib), SNOWROLL_METHOD(Vibrations, OnHighVib),
                   SNOWROLL_METHOD(Vibrations, OnFailure)})

}  // namespace snowroll
