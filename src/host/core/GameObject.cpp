/*
 * Builds, links, searches and copies the object tree, and hands lifecycle work to the world.
 * Ownership runs through unique_ptr lists (a scene's roots, an object's children and components),
 * so a move takes the pointer out of one list and into another, and keeps parent_ and scene_ in
 * step with it. An object with no world behind it changes its links and flags alone; once
 * life_.world is set, the same calls also go through WorldLifecycle. Copying runs in two passes,
 * first the tree and then the references inside it, and the copy enters the world after both.
 */
#include "host/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <unordered_map>

#include "host/core/Log.h"
#include "host/core/WorldInternal.h"

namespace snowroll {

// The transform gets this object while parent_, scene_, children_ and components_ are not yet
// constructed, as they are declared after it; its constructor must not read them.
GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    // Left to the language, members would go in reverse order of declaration, components_ before
    // children_. Clearing by hand turns that round, so children are freed while their parent's
    // components still exist.
    components_.clear();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    World* world = World::Current();
    assert(world && "objects are created inside a running world");
    auto object = std::make_unique<GameObject>(std::move(name));
    if (parent) {
        GameObject& child = parent->AdoptChild(std::move(object));
        // Under a detached parent the new child stays detached too.
        if (parent->life_.world) WorldLifecycle::EnterWorld(*world, child);
        return child;
    }
    Scene* scene = world->ActiveScene() ? world->ActiveScene() : &world->PersistentScene();
    return world->AddRoot(*scene, std::move(object));
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    // Only the root's scene_ counts, since AdoptChild and AttachTo set it to null on children. The
    // result is null for a detached tree.
    return o->scene_;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

namespace {
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject& object) {
    if (object.parent()) return nullptr;
    Scene* scene = object.scene();
    return scene ? &scene->roots : nullptr;
}
}  // namespace

int GameObject::GetSiblingIndex() const {
    // A detached root has no sibling list, so its own children_ stands in: the object is never
    // found there and the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index counts places in the list after this object has been taken out. With A, B, C, moving A
// to 2 leaves B, C and inserts at 2, giving B, C, A; 10 is clamped to the same place, and -1 puts
// it first.
void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : SiblingList(*this);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    // Ownership is held here across the erase, which would otherwise free this object.
    auto self = std::move(*it);
    list->erase(it);
    const auto clamped = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(clamped), std::move(self));
}

// An object counts as its own descendant; AttachTo relies on that to refuse a move under itself.
bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Takes the first live child that matches at each step and never goes back: with two children
// named Arm, Arm/Hand is null if only the second has a Hand. Inactive children count. An empty
// path gives this object, and a slash at the end is ignored.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part && !child->life_.destroyed) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Down the subtree, as far as the state changes.
    WalkTrees({this}, [](GameObject& o) {
        // Reads the parent's flag, so a parent has to be brought up to date before its children.
        // Switching on a child of an inactive object gives true and false, so nothing changes and
        // no component is called.
        const bool now = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
        if (now == o.activeInHierarchy_) return false;
        // Set before the components are called, so their callbacks already read the new state.
        o.activeInHierarchy_ = now;
        if (World* world = o.life_.world)
            ListWalk::Each(o.components_, o.life_.componentWalks, [&](Behaviour* c) {
                if (now)
                    WorldLifecycle::ActivateComponent(*world, *c);
                else
                    WorldLifecycle::DeactivateComponent(*world, *c);
            });
        return true;
    });
}

// On a detached object the component is just stored. In the world it is registered, and activated
// only if the object is active in the hierarchy.
Behaviour& GameObject::AddComponent(std::unique_ptr<Behaviour> component) {
    // Set first, because gameObject() dereferences this pointer without a check.
    WorldLifecycle::Life(*component).gameObject = this;
    Behaviour& ref = *component;
    components_.push_back(std::move(component));
    if (World* world = life_.world; world && life_.dying) {
        Log::Info("{} was added to {} while that is destroyed: it goes with it", ref.Type().name, name_);
    } else if (world) {
        WorldLifecycle::RegisterComponent(*world, ref);
        if (activeInHierarchy_) WorldLifecycle::ActivateComponent(*world, ref);
    }
    return ref;
}

GameObject& GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->scene_ = nullptr;
    child->transform_.DropWorldCache();
    child->activeInHierarchy_ = child->activeSelf_ && activeInHierarchy_;
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

// The tree must belong to a scene: a root's sibling list and the target of a move to the root both
// come from scene().
void GameObject::AttachTo(GameObject* newParent) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsDescendantOf(*this)) {
        Log::Error("cannot move {} under its own descendant {}", name_, newParent->name_);
        return;
    }
    if (life_.dying || (newParent && newParent->life_.dying)) {
        Log::Error("cannot move {} under {}: {} is being destroyed", name_,
                   newParent ? newParent->name_ : "the scene root", life_.dying ? name_ : newParent->name_);
        return;
    }
    // Take ownership out of the old sibling list.
    std::unique_ptr<GameObject> self;
    auto& oldList = parent_ ? parent_->children_ : scene()->roots;
    // Read before parent_ changes, since scene() climbs the parent links; a child moved to the
    // root thus stays in the scene it was in.
    Scene* oldScene = scene();
    auto it = std::find_if(oldList.begin(), oldList.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != oldList.end());
    self = std::move(*it);
    oldList.erase(it);
    if (newParent) {
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = oldScene;
        oldScene->roots.push_back(std::move(self));
    }
    transform_.NoteMoved();
    // Runs after the links are set, as it reads the new parent's flag: an active object moved
    // under an inactive one has its components deactivated here.
    RefreshActiveInHierarchy();
}

// The root must be active, but objects below it may be inactive, as FindChild does not look at the
// flag. Where several roots share the name, the next one is tried when the rest of the path is not
// found under the first.
GameObject* GameObject::Find(std::string_view path) {
    World* world = World::Current();
    if (!world) return nullptr;
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : world->Roots())
        if (root->name_ == first && !root->life_.destroyed && root->activeInHierarchy_) {
            if (GameObject* found = rest.empty() ? root : root->FindChild(rest)) return found;
        }
    return nullptr;
}

namespace {
// Depth first, parent before children; an inactive or destroyed object hides its whole subtree.
// With firstOnly, out must come in empty, because an entry in it is the signal to stop.
void CollectTagged(GameObject& object, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    if (object.CompareTag(tag)) {
        out.push_back(&object);
        if (firstOnly) return;
    }
    for (const auto& child : object.children()) {
        CollectTagged(*child, tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* world = World::Current();
    if (!world) return nullptr;
    std::vector<GameObject*> out;
    for (GameObject* root : world->Roots()) {
        CollectTagged(*root, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (World* world = World::Current())
        for (GameObject* root : world->Roots()) CollectTagged(*root, tag, out, false);
    return out;
}

// Repeated calls are harmless, and a detached object is left to its owner.
void GameObject::Destroy(GameObject* object) {
    if (!object || object->life_.destroyed || object->life_.dying) return;
    if (World* world = object->life_.world) WorldLifecycle::QueueDestroy(*world, *object);
}

void GameObject::Destroy(Behaviour* component) {
    if (!component || component->isDestroyed()) return;
    GameObject* object = WorldLifecycle::Life(*component).gameObject;
    // A dying object takes its components with it, so none is queued separately.
    if (object && object->life_.world && !object->life_.dying)
        WorldLifecycle::QueueDestroy(*object->life_.world, *component);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, even when called on a child, because scenes own roots.
    GameObject& root = object.root();
    World* world = root.life_.world;
    Scene* from = root.scene_;
    if (!world || !from || from->persistent) return;
    if (root.life_.dying) {
        Log::Error("cannot keep {} across scene loads: it is being destroyed", root.name_);
        return;
    }
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == from->roots.end()) return;
    auto owned = std::move(*it);
    from->roots.erase(it);
    // scene_ must change together with the list, as sibling lookups find the list through it.
    owned->scene_ = &world->PersistentScene();
    world->PersistentScene().roots.push_back(std::move(owned));
}

namespace {

void RemapValue(const ValueType& type, void* address, const std::unordered_map<const Object*, Object*>& map) {
    switch (type.kind) {
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef: {
            auto* ref = reinterpret_cast<RefBase*>(address);
            // References to objects outside the copied tree are not in the map and keep their
            // target; so do null ones, as the map has no null key.
            if (auto it = map.find(ref->GetObject()); it != map.end()) ref->Reset(it->second);
            break;
        }
        case ValueKind::List:
            for (size_t i = 0, n = type.listSize(address); i < n; ++i)
                RemapValue(*type.element, type.listAt(address, i), map);
            break;
        case ValueKind::Struct:
            for (const auto& field : *type.fields) RemapValue(*field.type, field.address(address), map);
            break;
        default:
            break;
    }
}

void RemapReferences(GameObject& copy, const std::unordered_map<const Object*, Object*>& map) {
    for (const auto& component : copy.components()) {
        const TypeInfo& type = component->Type();
        void* self = type.self(component.get());
        for (const auto& field : type.fields) RemapValue(*field.type, field.address(self), map);
    }
    for (const auto& child : copy.children()) RemapReferences(*child, map);
}

// Copies the tree and notes which copy stands for which original.
std::unique_ptr<GameObject> CopyTree(const GameObject& original, std::unordered_map<const Object*, Object*>& map) {
    auto copy = std::make_unique<GameObject>(original.name());
    map[&original] = copy.get();
    // The transform has its own entry because a reference may point at it rather than at its
    // object.
    map[&original.transform()] = &copy->transform();
    copy->SetTag(original.tag());
    copy->transform().CopyPlacementFrom(original.transform());
    if (!original.activeSelf()) copy->SetActive(false);
    // While its object is being destroyed every component counts as destroyed; the
    // copy keeps them all. Alone, a destroyed component is on its way out: left out.
    const bool dying = original.isDestroyed();
    for (const auto& component : original.components()) {
        if (component->isDestroyed() && !dying) continue;
        map[component.get()] = &copy->AddComponent(component->CloneBehaviour());
    }
    for (const auto& child : original.children()) copy->AdoptChild(CopyTree(*child, map));
    return copy;
}

}  // namespace

std::unique_ptr<GameObject> GameObject::CloneDetached() const {
    std::unordered_map<const Object*, Object*> map;
    auto copy = CopyTree(*this, map);
    // Waits until the whole tree is copied: a root's component may refer to a child whose copy
    // does not exist while the root is being copied.
    RemapReferences(*copy, map);
    return copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    World* world = World::Current();
    assert(world);
    auto copy = original.CloneDetached();
    if (parent) {
        GameObject& child = parent->AdoptChild(std::move(copy));
        if (parent->life_.world) WorldLifecycle::EnterWorld(*world, child);
        return child;
    }
    Scene* scene = world->ActiveScene() ? world->ActiveScene() : &world->PersistentScene();
    return world->AddRoot(*scene, std::move(copy));
}

GameObject& GameObject::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                    GameObject* parent) {
    // Placed before it enters the world, so its Awake already sees the spot.
    World* world = World::Current();
    assert(world);
    auto copy = original.CloneDetached();
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // pointer stays good.
    GameObject* raw = copy.get();
    if (parent) {
        parent->AdoptChild(std::move(copy));
    } else {
        Scene* scene = world->ActiveScene() ? world->ActiveScene() : &world->PersistentScene();
        // Linked by hand instead of through AddRoot, so that position and rotation can be set
        // between joining the tree and EnterWorld.
        raw->scene_ = scene;
        scene->roots.push_back(std::move(copy));
    }
    raw->transform().SetPosition(position);
    raw->transform().SetRotation(rotation);
    if (!parent || parent->life_.world) WorldLifecycle::EnterWorld(*world, *raw);
    return *raw;
}

}  // namespace snowroll
