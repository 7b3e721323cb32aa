#pragma once
// A base for scene singletons that last across scene loads: the first one
// created becomes Instance and its object is kept; a later one removes only
// itself, leaving its object in place. A derived class that overrides Awake
// calls Claim() first and goes on only when it returns true.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

template <typename T>
class Singleton : public Behaviour {
public:
    inline static T* Instance = nullptr;

    void Awake() override { Claim(); }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

protected:
    // The creation step: true when this one became Instance.
    bool Claim() {
        if (Instance && Instance != this) {
            GameObject::Destroy(this);
            return false;
        }
        Instance = static_cast<T*>(this);
        GameObject::DontDestroyOnLoad(gameObject().root());
        return true;
    }
};

}  // namespace snowroll
