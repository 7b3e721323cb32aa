/*
 * Gives wallet tests a world with gold and cash controllers already bound to their labels.
 * MakeWallets() creates the labels first, then the controllers, and ends with SceneLoaded(), the
 * event on which the controllers sort and fill their labels. A test that changes the labels
 * afterwards calls SceneLoaded() again to have them bound.
 */
#pragma once
// Both wallets on a fresh store in memory, each with a general and a panel
// label, bound the way a scene load binds them.
#include "host/prefs/PlayerPrefs.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Text.h"
#include "support/WorldFixture.h"
#include "wallet/CashController.h"
#include "wallet/GoldController.h"
#include "wallet/UI_Type.h"

namespace snowroll::test {

class WalletFixture : public WorldFixture {
protected:
    void SetUp() override {
        // Opened before the world, so nothing created in it can read balances left by an earlier
        // test.
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
    }

    Text& Label(const char* name, UI_Mode mode, const char* tag = nullptr) {
        GameObject& object = Make(name);
        object.AddComponent<UI_Type>().Mode = mode;
        if (tag) object.SetTag(tag);
        return object.AddComponent<Text>();
    }

    void MakeWallets() {
        goldGeneral = &Label("GoldGeneral", UI_Mode::GeneralUI);
        goldPanel = &Label("GoldPanel", UI_Mode::PanelUI);
        cashGeneral = &Label("CashGeneral", UI_Mode::GeneralUI, "CashText");
        cashPanel = &Label("CashPanel", UI_Mode::PanelUI, "CashText");
        GameObject& wallets = Make("Wallets");
        // Kept inactive until Texts is filled, so the controllers wake with their labels known.
        // Cash gets no list; its labels carry the CashText tag instead.
        wallets.SetActive(false);
        gold = &wallets.AddComponent<GoldController>();
        gold->Texts = {&goldGeneral->gameObject(), &goldPanel->gameObject()};
        cash = &wallets.AddComponent<CashController>();
        wallets.SetActive(true);
        SceneLoaded();
    }

    // Additive, so the empty scene raises the load event without unloading the objects the test
    // has made.
    void SceneLoaded() { world->GetSystem<SceneManager>().Open(SceneData{}, LoadSceneMode::Additive); }

    GoldController* gold = nullptr;
    CashController* cash = nullptr;
    Text* goldGeneral = nullptr;
    Text* goldPanel = nullptr;
    Text* cashGeneral = nullptr;
    Text* cashPanel = nullptr;
};

}  // namespace snowroll::test
