#pragma once
// The marker on each wallet label object: which of a wallet's two label lists
// the label joins.
#include "host/core/Behaviour.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

enum class UI_Mode { GeneralUI = 0, PanelUI = 1 };

class UI_Type : public Behaviour {
    SNOWROLL_BEHAVIOUR(UI_Type)
public:
    UI_Mode Mode = UI_Mode::GeneralUI;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::UI_Mode, GeneralUI, PanelUI)
