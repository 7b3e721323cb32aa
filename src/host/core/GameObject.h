#pragma once
// A scene object: a name, a tag, an active flag, a place in the object tree,
// a transform and an ordered list of components. The scene owns its root
// objects; each object owns its children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/ListWalk.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"

namespace snowroll {

class World;
struct Scene;

// What the world keeps of an object while it is part of it.
struct ObjectLife {
    World* world = nullptr;  // set while the object is part of the running world
    bool dying = false;      // its destroy has begun (disabled, destroyed, not yet freed)
    bool destroyed = false;
    ListWalk::Count componentWalks;
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // A new object at the root of the active scene (or under a parent).
    static GameObject& Create(std::string name, GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    GameObject& root();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDescendantOf(const GameObject& ancestor) const;
    // Finds a descendant by a path of child names joined by '/' (direct children each step).
    GameObject* FindChild(std::string_view path) const;
    Scene* scene() const;
    World* world() const { return life_.world; }
    bool isDestroyed() const { return life_.destroyed; }

    // ---- components
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::move(component));
        return ref;
    }
    Behaviour& AddComponent(std::unique_ptr<Behaviour> component);
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // ---- lookups over every open scene
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Deferred to the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Behaviour* component);
    // Clones a subtree with its components; references inside the subtree point
    // to the copies. The copy is placed under parent (or at the scene root). An
    // object being destroyed is copied as it is, but for a component that is
    // being destroyed on its own.
    static GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    static GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                   GameObject* parent = nullptr);
    // Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    // Builds a detached copy (used by Instantiate and by scene templates).
    std::unique_ptr<GameObject> CloneDetached() const;
    // Moves this object under newParent (null: scene root); no placement fix-up.
    // Refused (an error) while either one is being destroyed.
    void AttachTo(GameObject* newParent);
    // Adds a detached child without lifecycle calls (scene building).
    GameObject& AdoptChild(std::unique_ptr<GameObject> child);

private:
    friend class WorldLifecycle;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActiveInHierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    ObjectLife life_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

template <typename T>
T* Behaviour::GetComponent() const {
    return gameObject().GetComponent<T>();
}

}  // namespace snowroll
