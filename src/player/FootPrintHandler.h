#pragma once
// One pooled footprint, tagged "LeftFootPrint" or "RightFootPrint". It fades
// at 0.125 a second through the alpha of its mesh's colour (a full mark lasts
// 8 s) and, once gone, goes back to its foot's pool and switches itself off.
#include "host/core/Behaviour.h"

namespace snowroll {

class FootPrintHandler : public Behaviour {
    SNOWROLL_BEHAVIOUR(FootPrintHandler)
public:
    float alpha = 1;

    void Update() override;
    // Switches the mark on at opacity `a`.
    void Reset(float a);
    void SetColor(const Color& color);

private:
    void Apply();
};

}  // namespace snowroll
