/*
 * Passes haptic requests on to listeners and holds the fixed tables that give a pattern its name
 * and its controller rumble. The listeners sit in one map shared by the whole program, keyed by
 * the id handed out when each was added. A HapticCapture is itself such a listener, from its
 * constructor to its destructor.
 */
#include "host/haptics/Haptics.h"

#include <map>

namespace snowroll {
namespace {

struct HapticsState {
    std::map<int, Haptics::Listener> listeners;
    int nextId = 1;
};

// Built on the first call, so a listener can be added even while other statics are still being set
// up.
HapticsState& State() {
    static HapticsState state;
    return state;
}

}  // namespace

void Haptics::Request(HapticPattern pattern) {
    // A listener may remove itself while it is told.
    const auto listeners = State().listeners;
    // The loop runs over the copy in id order, oldest first. A listener added during the loop
    // first hears the next request, and one removed by an earlier listener is still told of this
    // one.
    for (const auto& [id, listener] : listeners) listener(pattern);
}

int Haptics::AddListener(Listener listener) {
    const int id = State().nextId++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

// An id that is unknown or already removed changes nothing.
void Haptics::RemoveListener(int id) { State().listeners.erase(id); }

std::string_view Haptics::Name(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "selection";
        case HapticPattern::Success:
            return "success";
        case HapticPattern::Failure:
            return "failure";
        case HapticPattern::LightImpact:
            return "light impact";
        case HapticPattern::MediumImpact:
            return "medium impact";
    }
    return "unknown";
}

float Haptics::RumbleStrength(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Failure:
            return 0.9f;
        case HapticPattern::MediumImpact:
            return 0.6f;
        case HapticPattern::LightImpact:
            return 0.3f;
        default:
            return 0;
    }
}

int Haptics::RumbleMilliseconds(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Failure:
            return 300;
        case HapticPattern::MediumImpact:
            return 120;
        case HapticPattern::LightImpact:
            return 60;
        default:
            return 0;
    }
}

// The listener holds this object's address, so the object must stay put and the destructor must
// remove it.
HapticCapture::HapticCapture()
    : id_(Haptics::AddListener([this](HapticPattern pattern) { requests_.push_back(pattern); })) {}

HapticCapture::~HapticCapture() { Haptics::RemoveListener(id_); }

}  // namespace snowroll
