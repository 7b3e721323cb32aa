#pragma once
// The catch demo's board: the catches against the total and the time bank,
// and a word of praise once enough are caught.
#include "host/core/Behaviour.h"

namespace snowroll {

class Text;

class CatchDemoBoard : public Behaviour {
    SNOWROLL_BEHAVIOUR(CatchDemoBoard)
public:
    Ref<Text> catches;
    Ref<Text> time;

    void Update() override;
};

}  // namespace snowroll
