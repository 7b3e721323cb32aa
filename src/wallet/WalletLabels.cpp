/*
 * Files a wallet's label objects into its two lists and writes one text to both. Unusable entries
 * are logged and skipped, so one broken object does not cost the wallet its other labels.
 */
#include "wallet/WalletLabels.h"

#include "host/core/Log.h"
#include "wallet/UI_Type.h"

namespace snowroll::wallet {

void BindLabels(std::string_view wallet, const std::vector<Ref<GameObject>>& objects, LabelLists lists) {
    // Clearing first makes a second call replace the labels instead of listing them twice.
    lists.general.clear();
    lists.panel.clear();
    for (const Ref<GameObject>& entry : objects) {
        GameObject* object = entry.Get();
        if (!object) {
            Log::Error("{}: an empty entry in its label list is skipped", wallet);
            continue;
        }
        const UI_Type* type = object->GetComponent<UI_Type>();
        Text* label = object->GetComponent<Text>();
        if (!type || !label) {
            Log::Error("{}: label object {} needs a UI_Type and a Text; it is skipped", wallet, object->name());
            continue;
        }
        (type->Mode == UI_Mode::PanelUI ? lists.panel : lists.general).emplace_back(label);
    }
}

void WriteLabels(const std::string& text, LabelLists lists) {
    // The lists are reached by pointer, so no vector is copied.
    for (auto* list : {&lists.general, &lists.panel})
        for (const Ref<Text>& label : *list)
            if (Text* l = label.Get()) l->text = text;
}

}  // namespace snowroll::wallet
