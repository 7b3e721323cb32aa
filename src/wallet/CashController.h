#pragma once
// The cash wallet: the saved "Cash" balance, shown on every label tagged
// "CashText" (bound again after every scene load) by a display that counts
// one step a frame towards a newly set balance.
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/ui/Text.h"

namespace snowroll {

class CashController : public Behaviour {
    SNOWROLL_BEHAVIOUR(CashController)
public:
    static CashController* Instance;

    // Replaced at each scene load by the objects tagged "CashText".
    std::vector<Ref<GameObject>> Texts;
    std::vector<Ref<Text>> GeneralCashText;
    std::vector<Ref<Text>> PanelCashText;
    bool countingCash = false;
    int targetCash = 0;
    int currentVal = 0;

    int Cash() const;
    // Stores the balance (never below 0) and starts the counting display.
    void SetCash(int value);
    void AddCash(int newCash);
    void RemoveCash(int newCash);

    // Writes the value, padded to four digits, to every label.
    void UpdateCashUI(float value);
    // Finds the "CashText" objects, sorts them into the two lists and shows
    // the stored balance; the counting display is left as it is.
    void BindLabels();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    int sceneLoadedHandler_ = 0;
};

}  // namespace snowroll
