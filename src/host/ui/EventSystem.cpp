#include "host/ui/EventSystem.h"

namespace snowroll {
namespace {

Ref<GameObject>& Selected() {
    static Ref<GameObject> selected;
    return selected;
}

}  // namespace

// A selected element that has been hidden or destroyed no longer holds the
// selection, so a panel closed under the finger cannot block steering.
GameObject* EventSystem::currentSelectedGameObject() {
    GameObject* selected = Selected().Get();
    if (!selected || selected->isDestroyed() || !selected->activeInHierarchy()) return nullptr;
    return selected;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) { Selected() = selected; }

void EventSystem::Deselect(const GameObject& object) {
    if (Selected().Get() == &object) Selected().Reset();
}

}  // namespace snowroll
