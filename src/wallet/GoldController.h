#pragma once
// The gold wallet: the saved "Gold" balance, the labels showing it (refreshed
// through a short tween whenever the balance changes, and bound again after
// every scene load) and levelGold, the gold gained during the current level.
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/ui/Text.h"

namespace snowroll {

class GoldController : public Behaviour {
    SNOWROLL_BEHAVIOUR(GoldController)
public:
    static GoldController* Instance;

    // Every gold label object of the scene, each with a UI_Type.
    std::vector<Ref<GameObject>> Texts;
    std::vector<Ref<Text>> GeneralGoldText;
    std::vector<Ref<Text>> PanelGoldText;
    int levelGold = 0;

    int Gold() const;
    // Stores the balance (never below 0) and tweens the labels to it.
    void SetGold(int value);

    // Sums stop at the largest balance rather than wrapping.
    void AddGold(int newGold);
    void AddGoldOnWatchVideo(int quantity);
    void RemoveGold(int newGold);

    // Writes the value, padded to three digits, to every label.
    void UpdateGoldUI(float value);
    // Sorts Texts into the two lists and shows the stored balance.
    void BindLabels();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int sceneLoadedHandler_ = 0;
};

}  // namespace snowroll
