#pragma once
// A fingerprint of where a session ended: every object of the open scenes
// (names, activity, transforms, the plain fields of every component), the
// clock, and every key of the preference store. Two runs that ended in the
// same state give the same text; any difference in any of those changes it.
#include <string>

namespace snowroll {
class World;
}

namespace snowroll::replay {

// "<world>-<store>", each 16 hex digits.
std::string StateHash(const World& world);

}  // namespace snowroll::replay
