#pragma once
// The idle footprints of both feet: the children of LeftFootPool and
// RightFootPool. The pools are kept switched off so idle marks stay hidden;
// a mark taken out is detached and placed, and comes back when it has faded.
// The pools never grow: with every mark of a foot in use, none is handed out.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class FootPrintHandler;

class FootPrintPoolManager : public Behaviour {
    SNOWROLL_BEHAVIOUR(FootPrintPoolManager)
public:
    static FootPrintPoolManager* Instance;

    Ref<GameObject> LeftFootPool;
    Ref<GameObject> RightFootPool;

    void Awake() override;
    void OnDestroy() override;

    // The first idle mark of that foot in colour `c` at opacity `a`, or none.
    FootPrintHandler* GetLeftFoot(float a, const Color& c) { return Take(LeftFootPool.Get(), a, c); }
    FootPrintHandler* GetRightFoot(float a, const Color& c) { return Take(RightFootPool.Get(), a, c); }
    void SetLeftFoot(FootPrintHandler& mark) { Give(LeftFootPool.Get(), mark); }
    void SetRightFoot(FootPrintHandler& mark) { Give(RightFootPool.Get(), mark); }

private:
    FootPrintHandler* Take(GameObject* pool, float a, const Color& c);
    void Give(GameObject* pool, FootPrintHandler& mark);
};

}  // namespace snowroll
