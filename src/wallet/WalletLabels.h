#pragma once
// Sorting a wallet's label objects into its general and panel lists by the
// UI_Type each carries, and writing one text to both lists.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/GameObject.h"
#include "host/ui/Text.h"

namespace snowroll::wallet {

struct LabelLists {
    std::vector<Ref<Text>>& general;
    std::vector<Ref<Text>>& panel;
};

// Empties both lists, then files each object's label; an object without a
// UI_Type or a label is logged as a scene error naming `wallet` and skipped.
void BindLabels(std::string_view wallet, const std::vector<Ref<GameObject>>& objects, LabelLists lists);

// The general labels first, then the panel ones.
void WriteLabels(const std::string& text, LabelLists lists);

}  // namespace snowroll::wallet
