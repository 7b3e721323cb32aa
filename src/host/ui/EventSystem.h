#pragma once
// The interface's selection: the element the finger is on (a button while it
// is held, an entry field while it is edited). Steering ignores the pointer
// while something is selected.
#include "host/core/GameObject.h"

namespace snowroll {

class EventSystem {
public:
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* selected);
    // Clears the selection when it is this object (hidden or not).
    static void Deselect(const GameObject& object);
};

}  // namespace snowroll
