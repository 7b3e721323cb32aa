/*
 * Puts the rectangle on its world's registry when it wakes and takes it off when it is destroyed,
 * so that the raw pointers held there do not outlive it.
 */
#include "host/ui/RectTransform.h"

#include "host/core/GameObject.h"
#include "host/ui/RectRegistry.h"

namespace snowroll {

void RectTransform::Awake() {
    if (World* world = gameObject().world()) world->GetSystem<RectRegistry>().Add(*this);
}

void RectTransform::OnDestroy() {
    // Either lookup may give null here, and then there is no list to leave.
    if (World* world = gameObject().world())
        if (auto* registry = world->FindSystem<RectRegistry>()) registry->Remove(*this);
}

SNOWROLL_REGISTER(RectTransform,
                  {SNOWROLL_FIELD(RectTransform, anchorMin), SNOWROLL_FIELD(RectTransform, anchorMax),
                   SNOWROLL_FIELD(RectTransform, anchoredPosition), SNOWROLL_FIELD(RectTransform, sizeDelta),
                   SNOWROLL_FIELD(RectTransform, pivot)},
                  {})

}  // namespace snowroll
