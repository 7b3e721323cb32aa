#pragma once
// The haptics facility: five patterns a phone backend maps to its haptic
// engine. On desktop each request is told to the listeners (the headless
// trace prints them; the window rumbles a connected game controller for the
// failure and the impacts). Requests never fail, with or without listeners.
#include <functional>
#include <string_view>
#include <vector>

namespace snowroll {

enum class HapticPattern { Selection, Success, Failure, LightImpact, MediumImpact };

class Haptics {
public:
    using Listener = std::function<void(HapticPattern pattern)>;

    static void Request(HapticPattern pattern);

    // Listeners are told of every request; the returned id removes them again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // "selection", "success", "failure", "light impact", "medium impact".
    static std::string_view Name(HapticPattern pattern);
    // How strongly, in [0, 1], and how long, in milliseconds, a game controller rumbles for a pattern; 0 for none.
    static float RumbleStrength(HapticPattern pattern);
    static int RumbleMilliseconds(HapticPattern pattern);
};

// Collects the haptic requests made while it lives; tests assert on them.
class HapticCapture {
public:
    HapticCapture();
    ~HapticCapture();
    HapticCapture(const HapticCapture&) = delete;
    HapticCapture& operator=(const HapticCapture&) = delete;

    const std::vector<HapticPattern>& Requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<HapticPattern> requests_;
    int id_;
};

}  // namespace snowroll
