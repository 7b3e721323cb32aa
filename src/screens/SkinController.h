#pragma once
// The worn skin and who wears what. On a fresh install it seeds skins 1 to 10
// as hidden and locked. Applying the skins dresses the player in the saved
// skin and the three rivals in three different others, drawn anew each time:
// a partial shuffle of the player's skin models, put back in order by name
// afterwards. Every racer's AllCharacters holds one model per skin, named
// "0", "1", … in skin order.
#include "host/core/Behaviour.h"

namespace snowroll {

class SkinController : public Behaviour {
    SNOWROLL_BEHAVIOUR(SkinController)
public:
    static SkinController* Instance;

    int CurrentSkinNumber() const;
    // Stores the skin and dresses every racer again.
    void SetCurrentSkinNumber(int skin);
    void OnSkinSelect(int SkinNumber);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ApplySkins();
};

}  // namespace snowroll
