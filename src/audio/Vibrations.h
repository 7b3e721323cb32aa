#pragma once
// The haptics manager: five operations mapped onto the haptics facility's
// patterns, each skipped while the player has turned vibration off. The first
// one lasts across scene loads; one a later scene brings removes its object.
#include "host/core/Behaviour.h"

namespace snowroll {

class Vibrations : public Behaviour {
    SNOWROLL_BEHAVIOUR(Vibrations)
public:
    static Vibrations* Instance;

    void Awake() override;
    void OnDestroy() override;

    void OnSelection();
    void OnLowVib();
    void OnMediumVib();
    void OnHighVib();
    void OnFailure();

    // Stored under "isSilent" as "T" / "F"; the next request reads it.
    static bool isSilent();
    static void isSilent(bool value);
};

}  // namespace snowroll
