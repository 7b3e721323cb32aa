/*
 * Keeps one running world: its scenes own the object trees, and each object and component is taken
 * through joining, Awake, OnEnable, Start, OnDisable and OnDestroy. Tick drives a frame in a fixed
 * order: clock, physics steps, pointer, updates, routines, delayed calls, late updates, rendering,
 * end of frame, destroys. A component gets an order number when it joins, and that number is its
 * key in the callback lists, which SyncCallbackLists keeps in step with its state. Callbacks may
 * change nearly anything while a list is walked, so ended routines and delayed calls are first
 * marked and their places are dropped in Compact, at the end of Tick.
 */
#include "host/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "host/core/Log.h"
#include "host/core/WorldInternal.h"

namespace snowroll {
namespace {

World* g_current = nullptr;
// Slack for sums of many small deltas that land just short of a target: a wake time of 1.0 counts
// as reached when the clock stands at 0.9999995.
constexpr double kTimeEpsilon = 1e-6;

BehaviourLife& LifeOf(Behaviour& component) { return WorldLifecycle::Life(component); }
ObjectLife& LifeOf(GameObject& object) { return WorldLifecycle::Life(object); }
const ObjectLife& LifeOf(const GameObject& object) { return WorldLifecycle::Life(object); }

}  // namespace

World::World() {
    assert(!g_current && "only one world runs at a time");
    g_current = this;
    auto persistent = std::make_unique<Scene>();
    persistent->name = "DontDestroyOnLoad";
    persistent->handle = -1;
    persistent->persistent = true;
    // The raw pointer stays valid while scenes_ grows, because the vector moves the owning
    // pointers and not the scenes themselves.
    persistent_ = persistent.get();
    scenes_.push_back(std::move(persistent));
}

World::~World() {
    // The open scenes close together, newest first; the lasting objects go last.
    std::vector<Scene*> open;
    // CreateScene puts new scenes just before the lasting one, so the list runs A, B, lasting, and
    // the reverse walk gives B, A.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if (!(*it)->persistent) open.push_back(it->get());
    // Closing them in one call means that the enabled components of every open scene get OnDisable
    // before the first OnDestroy runs in any of them.
    UnloadScenes(open);
    UnloadScene(*persistent_);
    for (auto& state : routines_)
        if (!state->finished && state->root) state->root.destroy();
    // Finished routines had their frames destroyed when they ended; the loop above frees the
    // frames of those still waiting before their states go.
    routines_.clear();
    systemOrder_.clear();
    systems_.clear();
    // Cleared last, so callbacks that run during the teardown still reach this world through
    // Current().
    g_current = nullptr;
}

World* World::Current() { return g_current; }

// ---- scenes ---------------------------------------------------------------

Scene& World::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->name = std::move(name);
    scene->handle = nextSceneHandle_++;
    Scene& ref = *scene;
    // Keep the lasting scene at the end of the list.
    scenes_.insert(scenes_.end() - 1, std::move(scene));
    // The first scene made while none is active becomes the active one; later scenes leave that
    // choice alone.
    if (!activeScene_) activeScene_ = &ref;
    return ref;
}

// With duplicate names the scene created first wins. The lasting scene cannot be found by its
// name, and null means no match.
Scene* World::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene->name == name && !scene->persistent) return scene.get();
    return nullptr;
}

// Lists the roots scene by scene, the lasting scene's at the end.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots) roots.push_back(root.get());
    return roots;
}

void World::UnloadScene(Scene& scene) { UnloadScenes({&scene}); }

// Marks the scenes as closing, runs the callbacks for all their trees together, frees the trees
// and only then drops the scenes. The pointers must be distinct, and those of ordinary scenes are
// invalid afterwards.
void World::UnloadScenes(const std::vector<Scene*>& scenes) {
    // One pass over everything, so closing a scene is linear in its objects.
    std::vector<GameObject*> roots;
    for (Scene* scene : scenes) {
        assert(!scene->closing && "a scene closes once");
        // Set before any callback runs, because CanJoin reads it to keep objects made in OnDisable
        // or OnDestroy from coming to life in this scene.
        scene->closing = true;
        for (const auto& root : scene->roots) roots.push_back(root.get());
    }
    DetachForDestroy(roots);
    for (Scene* scene : scenes) {
        // Frees every tree, with whatever was created in the scene while it closed.
        auto freed = std::move(scene->roots);
        // Emptied before the trees are freed, so code that runs in their destructors finds no
        // half-freed roots in the scene.
        scene->roots.clear();
        freed.clear();
    }
    // The lasting scene is emptied but kept: without this reset the erase below would drop it and
    // leave persistent_ dangling.
    persistent_->closing = false;
    // Has to come before the erase, since it reads the closing flag through a pointer to a scene
    // that the erase may free.
    if (activeScene_ && activeScene_->closing) activeScene_ = nullptr;
    std::erase_if(scenes_, [](const auto& s) { return s->closing; });
    // The oldest scene still open takes over. If only the lasting scene is left, there is no
    // active scene.
    if (!activeScene_)
        for (const auto& s : scenes_)
            if (!s->persistent) {
                activeScene_ = s.get();
                break;
            }
}

GameObject& World::AddRoot(Scene& scene, std::unique_ptr<GameObject> root) {
    // The object needs its scene before EnterWorld, as CanJoin judges a root by the scene it is
    // placed in. A root added to a closing scene is still owned by it, but gets no Awake and is
    // freed with it.
    WorldLifecycle::PlaceAsRoot(*root, scene);
    GameObject& ref = *root;
    scene.roots.push_back(std::move(root));
    EnterWorld({&ref});
    return ref;
}

// A child is judged by its parent, which must be in this world and not dying, and a root by its
// scene, which must be open. Refusal leaves the object with its owner, outside the world.
bool World::CanJoin(const GameObject& object) const {
    if (const GameObject* parent = object.parent()) {
        if (LifeOf(*parent).world == this && !LifeOf(*parent).dying) return true;
        Log::Info("object {} was made under {} while that is destroyed: it goes with it", object.name(),
                  parent->name());
        return false;
    }
    const Scene* scene = object.scene();
    if (scene && !scene->closing) return true;
    Log::Info("object {} was made in scene {} while that closes: it goes with it", object.name(),
              scene ? scene->name : std::string("?"));
    return false;
}

void World::EnterWorld(const std::vector<GameObject*>& candidates) {
    // What is made inside a dying tree or a closing scene never comes to life.
    std::vector<GameObject*> objects;
    for (GameObject* object : candidates)
        if (CanJoin(*object)) objects.push_back(object);
    // First every object joins (so Awake can find the others), then each is
    // created and enabled, parent before child.
    WalkTrees(objects, [&](GameObject& o) {
        LifeOf(o).world = this;
        WorldLifecycle::SettleActive(o);
        for (const auto& c : o.components()) RegisterComponent(*c);
        return true;
    });
    // A separate walk, because Awake and OnEnable of one object may look up, deactivate or destroy
    // another. For that reason the state of each object is read again here and not carried over
    // from the first walk.
    WalkTrees(objects, [&](GameObject& o) {
        ObjectLife& life = LifeOf(o);
        if (!o.activeInHierarchy() || life.destroyed || life.world != this) return true;
        ListWalk::Each(WorldLifecycle::Components(o), life.componentWalks,
                       [&](Behaviour* c) { ActivateComponent(*c); });
        return true;
    });
}

// Places every root in the scene before any of them enters, so an Awake in the first tree can
// already find objects of the last. Calling AddRoot for each would wake the first tree before the
// others were there.
void World::AddRoots(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> joined;
    for (auto& root : roots) {
        WorldLifecycle::PlaceAsRoot(*root, scene);
        joined.push_back(root.get());
        scene.roots.push_back(std::move(root));
    }
    EnterWorld(joined);
}

// ---- components -----------------------------------------------------------

void World::RegisterComponent(Behaviour& component) {
    BehaviourLife& life = LifeOf(component);
    // Order 0 stands for not being in a world, so a second call for the same component changes
    // neither the counts nor its number.
    if (life.order != 0) return;
    life.order = nextBehaviourOrder_++;
    ++behaviourCount_;
    // Unregister leaves this count as it is: it tells of joins, not of how many components exist
    // now.
    ++component.Type().worldJoins;
}

void World::Unregister(Behaviour& component) {
    BehaviourLife& life = LifeOf(component);
    if (life.order == 0) return;
    // Bit n of onLists says whether the component is on list n. The lists are keyed by order, so
    // the removal has to happen before order goes back to 0.
    for (uint8_t list = 0; list < kCallbackLists; ++list)
        if (life.onLists & (1u << list)) callbackLists_[list].Remove(life.order);
    life.onLists = 0;
    life.order = 0;
    --behaviourCount_;
}

void World::SyncCallbackLists(Behaviour& component) {
    // Each list holds what has that work now; the walks still check as they go.
    BehaviourLife& life = LifeOf(component);
    if (life.order == 0) return;
    const bool live = component.isActiveAndEnabled();
    const FrameCallbacks& has = component.Type().callbacks;
    // The entries stand in the order of the list indices. A live component is on the starts list
    // until it has started, and from then on only on the lists of the callbacks its type has.
    const bool wanted[kCallbackLists] = {live && !life.started, live && life.started && has.fixedUpdate,
                                         live && life.started && has.update, live && life.started && has.lateUpdate};
    for (uint8_t list = 0; list < kCallbackLists; ++list) {
        const uint8_t bit = static_cast<uint8_t>(1u << list);
        // Touches a list only where membership changes. For a type with just Update that has now
        // started, onLists goes from binary 0001 to 0100: list 0 loses it, list 2 gains it, and
        // the other two are skipped.
        if (wanted[list] == ((life.onLists & bit) != 0)) continue;
        if (wanted[list])
            callbackLists_[list].Add(life.order, &component);
        else
            callbackLists_[list].Remove(life.order);
        life.onLists ^= bit;
    }
}

// Brings a component to life as far as its state allows: a disabled one on an active object gets
// Awake but no OnEnable. It can be called again, since the awoken and enableCalled flags keep
// either callback from repeating.
void World::ActivateComponent(Behaviour& c) {
    BehaviourLife& life = LifeOf(c);
    GameObject& object = *life.gameObject;
    if (life.destroyed || LifeOf(object).dying || !object.activeInHierarchy()) return;
    if (!life.awoken) {
        // Set before the call, so an Awake that leads back here does not run a second time.
        life.awoken = true;
        c.Awake();
    }
    // Everything is checked afresh because Awake may have disabled or destroyed the component or
    // deactivated its object.
    if (c.enabled() && !life.enableCalled && !life.destroyed && object.activeInHierarchy()) {
        life.enableCalled = true;
        c.OnEnable();
    }
    SyncCallbackLists(c);
}

void World::DeactivateComponent(Behaviour& c) {
    BehaviourLife& life = LifeOf(c);
    if (life.enableCalled) {
        // Cleared before the callback, so each OnDisable answers one OnEnable even if OnDisable
        // leads back here.
        life.enableCalled = false;
        c.OnDisable();
    }
    // Routines belong to active objects only; a disabled component keeps its own.
    if (!life.gameObject->activeInHierarchy()) StopRoutinesOf(c);
    SyncCallbackLists(c);
}

size_t World::BehaviourCount() const { return behaviourCount_; }

// ---- moved transforms -------------------------------------------------------

void WorldLifecycle::NoteMoved(Transform& transform) {
    // The flag keeps a transform on the list once, however often it moves before the list is
    // taken. It stays unset while the object is in no world or tracking is off, so a later move
    // can still be noted.
    if (transform.movedNoted_) return;
    World* world = transform.gameObject().world();
    if (!world || !world->trackMovedTransforms_) return;
    transform.movedNoted_ = true;
    world->movedTransforms_.emplace_back(&transform);
}

std::vector<Ref<Transform>> WorldLifecycle::TakeMovedTransforms(World& world) {
    std::vector<Ref<Transform>> moved;
    TakeMovedTransforms(world, moved);
    return moved;
}

void WorldLifecycle::TakeMovedTransforms(World& world, std::vector<Ref<Transform>>& into) {
    // Emptied before the swap, so the world gets back an empty list that can reuse the caller's
    // storage in the next round.
    into.clear();
    into.swap(world.movedTransforms_);
    for (const auto& ref : into)
        if (Transform* t = ref.Get()) t->movedNoted_ = false;
}

// ---- destroys -------------------------------------------------------------

void World::QueueDestroy(GameObject& object) { pendingObjectDestroys_.emplace_back(&object); }

// Queued as a Ref, so a component that is already gone by the time of FlushDestroys, for example
// because it was queued twice, is skipped there.
void World::QueueDestroy(Behaviour& component) { pendingComponentDestroys_.emplace_back(&component); }

void World::DestroyNow(Behaviour& c) {
    BehaviourLife& life = LifeOf(c);
    GameObject& object = *life.gameObject;
    // On a dying object DetachForDestroy already has this component in its lists and will run its
    // callbacks, so nothing may be done or freed here.
    if (life.destroyed || LifeOf(object).dying) return;
    if (life.enableCalled) {
        life.enableCalled = false;
        c.OnDisable();
    }
    StopRoutinesOf(c);
    CancelInvokes(c);
    // Set before OnDestroy, so a request from inside it to destroy the same component returns at
    // the top. A component that never had Awake gets no OnDestroy.
    life.destroyed = true;
    if (life.awoken) c.OnDestroy();
    StopRoutinesOf(c);  // any that others started with its code meanwhile
    // The callback lists hold a plain pointer to the component, so it must leave them before the
    // erase below frees it.
    Unregister(c);
    assert(!LifeOf(object).componentWalks.blocked() && "components leave their object only between walks");
    auto& list = WorldLifecycle::Components(object);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Runs the whole farewell for the given trees and takes them out of the world, but frees nothing:
// the caller owns that step. All objects are marked dying before the first callback, which is what
// makes CanJoin refuse new children under them.
void World::DetachForDestroy(const std::vector<GameObject*>& trees) {
    assert(!destroying_ && "a destroy never starts inside another");
    destroying_ = true;
    // The trees and their components are fixed now; the callbacks below walk
    // these lists, never the live ones they may add to.
    std::vector<GameObject*> objects;
    std::vector<Behaviour*> components;
    // Offsets into components: object i owns the range from firstComponent[i] up to
    // firstComponent[i + 1]. Objects with 2, 0 and 3 components give 0, 2, 2, 5, where the final 5
    // is the closing entry pushed after the walk.
    std::vector<size_t> firstComponent;
    WalkTrees(trees, [&](GameObject& o) {
        LifeOf(o).dying = true;
        objects.push_back(&o);
        firstComponent.push_back(components.size());
        for (const auto& c : o.components()) components.push_back(c.get());
        return true;
    });
    firstComponent.push_back(components.size());
    // Looked up only for the owners of routines and delayed calls: sorted the
    // first time one is asked about, so a destroy while none run builds
    // nothing (a hash set took an allocation per dying behaviour, which a
    // closing scene then paid for again in cold frees).
    std::vector<const Behaviour*> going;
    const auto isGoing = [&](const Behaviour* b) {
        // An empty list means that it was not built yet, or that the trees have no components, in
        // which case the search finds nothing.
        if (going.empty() && !components.empty()) {
            going.assign(components.begin(), components.end());
            std::sort(going.begin(), going.end());
        }
        return std::binary_search(going.begin(), going.end(), b);
    };

    // 1. Disabled; their routines and delayed calls end.
    for (Behaviour* c : components)
        if (BehaviourLife& life = LifeOf(*c); life.enableCalled) {
            life.enableCalled = false;
            c->OnDisable();
        }
    // Comes after the OnDisable calls so that routines started in them are ended as well.
    StopRoutinesWhere(isGoing);
    for (auto& call : delayedCalls_)
        if (isGoing(call.owner)) call.cancelled = true;

    // 2. Destroyed, parent before child.
    for (size_t i = 0; i < objects.size(); ++i) {
        // Marked one object at a time, so during a parent's OnDestroy its children do not yet
        // count as destroyed.
        LifeOf(*objects[i]).destroyed = true;
        for (size_t k = firstComponent[i]; k < firstComponent[i + 1]; ++k) {
            BehaviourLife& life = LifeOf(*components[k]);
            life.destroyed = true;
            if (life.awoken) components[k]->OnDestroy();
        }
    }
    StopRoutinesWhere(isGoing);  // any that others started with their code meanwhile

    // 3. Out of the world.
    for (Behaviour* c : components) Unregister(*c);
    // Only now, since the callbacks above may still ask the objects for their world.
    for (GameObject* o : objects) LifeOf(*o).world = nullptr;
    destroying_ = false;
}

void World::DestroyNow(GameObject& object) {
    const ObjectLife& life = LifeOf(object);
    // A dying object is already being handled further up the call stack, and one that was
    // destroyed and has left the world needs nothing more.
    if (life.dying || (life.world == nullptr && life.destroyed)) return;
    DetachForDestroy({&object});
    auto& list = WorldLifecycle::OwningList(object);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != list.end()) list.erase(it);  // frees the tree
}

void World::FlushDestroys() {
    // OnDestroy may ask for more destroys; they run in this same pass.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The queue is moved to a local list, so requests made by the callbacks go into the
        // emptied member and are picked up by the next round of the outer loop.
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& ref : components)
            if (Behaviour* c = ref.Get()) DestroyNow(*c);
        // Taken after the component destroys, so objects queued by their OnDestroy go in this same
        // round.
        auto objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get(); o && o->world()) DestroyNow(*o);
    }
}

// ---- routines ---------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &owner;
    state->root = handle;
    state->current = handle;
    // Has to be set before the first Resume, because the routine's code may wait as soon as it
    // runs.
    handle.promise().state = state.get();
    RoutineState& ref = *state;
    routinesById_[ref.id] = &ref;
    routines_.push_back(std::move(state));
    const RoutineHandle result{ref.id};
    Resume(ref);
    return result;
}

void World::Resume(RoutineState& state) {
    state.kind = WaitKind::None;
    state.running = true;
    // Continues the innermost awaited frame, not the root. If it waits again, SuspendRoutine fills
    // in the kind that was reset above.
    state.current.resume();
    state.running = false;
    // Either the root returned, or StopRoutine was called while this code was running and could
    // only mark it. The frame is destroyed here, after control has left it.
    if (state.root.done() || state.finished) {
        state.finished = true;
        state.root.destroy();
        state.root = {};
        routinesById_.erase(state.id);
    } else if (state.cutAt) {
        Cut(state, state.cutAt);
    }
}

// The serial notes when the wait began, and ResumeRoutines wants a later one, so a wait cannot end
// in the pass it began in. Waiting 0 seconds in frame 7 stores 7 and is due in frame 8 at the
// earliest.
void World::SuspendRoutine(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> until) {
    state.kind = kind;
    switch (kind) {
        case WaitKind::Seconds:
            // Measured on the scaled clock, so a time scale of 0 holds the routine for as long as
            // it lasts.
            state.wakeTime = clock_.time + seconds;
            state.serial = static_cast<uint64_t>(clock_.frameCount);
            break;
        case WaitKind::Frame:
        case WaitKind::Until:
            state.serial = static_cast<uint64_t>(clock_.frameCount);
            break;
        case WaitKind::EndOfFrame:
            // Tick raises this serial just before the end-of-frame pass: a wait begun in Update at
            // 4 ends in the same frame at 5, while one begun during that pass stores 5 and lasts
            // until the next frame.
            state.serial = endOfFrameSerial_;
            break;
        case WaitKind::PhysicsStep:
            state.serial = clock_.physicsSteps;
            break;
        case WaitKind::None:
            break;
    }
    state.until = std::move(until);
}

void World::StopRoutine(RoutineHandle handle) {
    auto it = routinesById_.find(handle.id);
    if (it == routinesById_.end()) return;
    RoutineState& state = *it->second;
    state.finished = true;
    if (state.running) return;  // it ends at its next wait
    // The id goes before the frame is freed, because destructors of the frame's locals may start
    // or stop routines and so change this map.
    routinesById_.erase(it);
    if (state.root) state.root.destroy();
    state.root = {};
}

void World::StopRoutinesOf(const Behaviour& owner) {
    StopRoutinesWhere([&](const Behaviour* b) { return b == &owner; });
}

template <typename Going>
void World::StopRoutinesWhere(const Going& going) {
    std::vector<Routine::Handle> chain;
    // Ending a routine frees its frames, and so their locals: reach routines
    // started meanwhile too.
    ListWalk::EachAsItGrows(routines_, routineWalks_, [&](RoutineState* routine) {
        RoutineState& state = *routine;
        if (state.finished) return;
        if (going(state.owner)) {
            StopRoutine(RoutineHandle{state.id});
            return;
        }
        // The outermost frame of the going behaviours' code, if any runs in this routine.
        chain.clear();
        // Runs from the innermost frame outwards, so the reversed walk below meets the outermost
        // frame first.
        for (Routine::Handle h = state.current; h; h = h.promise().continuation) chain.push_back(h);
        Routine::Handle frame;
        for (auto it = chain.rbegin(); it != chain.rend() && !frame; ++it)
            if (*it == state.cutAt || (it->promise().owner && going(it->promise().owner))) frame = *it;
        // Say A's root awaits B's frame, which awaits C's, and B is going: the search passes A and
        // stops at B, so B's and C's frames end and A's goes on. A cut already noted further out
        // covers this one and is kept.
        if (!frame || frame == state.cutAt) return;
        if (frame == state.root)
            StopRoutine(RoutineHandle{state.id});
        else if (state.running)
            state.cutAt = frame;  // that code is running now: it ends at the routine's next wait
        else
            Cut(state, frame);
    });
}

void World::Cut(RoutineState& state, Routine::Handle frame) {
    // The awaited frame and all it awaits end; the awaiting frame goes on at the
    // next frame, as if the awaited routine had returned.
    const Routine::Handle awaiting = frame.promise().continuation;
    *frame.promise().heldBy = {};
    // The slot that held this frame was emptied first, so it does not keep a handle to freed
    // memory.
    frame.destroy();
    state.current = awaiting;
    state.cutAt = {};
    state.kind = WaitKind::Frame;
    state.serial = static_cast<uint64_t>(clock_.frameCount);
}

// A routine that stops itself still counts as running until its code reaches the next wait or
// returns.
bool World::IsRunning(RoutineHandle handle) const { return routinesById_.count(handle.id) != 0; }

size_t World::RunningRoutineCount() const { return routinesById_.size(); }

void World::ResumeRoutines(WaitKind phase) {
    const uint64_t frame = static_cast<uint64_t>(clock_.frameCount);
    ListWalk::Each(routines_, routineWalks_, [&](RoutineState* routine) {
        RoutineState& state = *routine;
        if (state.finished || state.running) return;
        // Remembered because the condition called below can lead to Cut, which turns the wait into
        // a Frame wait; the comparison at the end then leaves the routine for the next frame.
        const WaitKind kind = state.kind;
        bool due = false;
        switch (phase) {
            case WaitKind::Frame:
                // This phase serves three kinds of wait. A wait of 0.5 s begun at time 2.0 wakes
                // at 2.5, and a clock of 2.4999995 is close enough. An Until condition is first
                // asked one frame after the wait began, and an empty one counts as met.
                if (state.kind == WaitKind::Frame)
                    due = state.serial < frame;
                else if (state.kind == WaitKind::Seconds)
                    due = state.serial < frame && clock_.time + kTimeEpsilon >= state.wakeTime;
                else if (state.kind == WaitKind::Until)
                    due = state.serial < frame && (!state.until || state.until());
                break;
            case WaitKind::EndOfFrame:
                due = state.kind == WaitKind::EndOfFrame && state.serial < endOfFrameSerial_;
                break;
            case WaitKind::PhysicsStep:
                due = state.kind == WaitKind::PhysicsStep && state.serial < clock_.physicsSteps;
                break;
            default:
                break;
        }
        // A condition may have stopped this very routine, or ended what it awaited.
        if (due && !state.finished && state.kind == kind) Resume(state);
    });
}

// ---- delayed calls ----------------------------------------------------------

void World::Invoke(Behaviour& owner, const MethodInfo& method, float seconds) {
    // A negative delay counts as 0, and the stored frame count keeps the call from running before
    // the next frame. The delay runs on scaled time.
    delayedCalls_.push_back(
        DelayedCall{&owner, &method, clock_.time + std::max(0.0f, seconds), clock_.frameCount, false});
}

// Entries are only marked, as this may be called from a delayed call while the list is being
// walked. An empty name cancels all calls of the owner.
void World::CancelInvokes(const Behaviour& owner, std::string_view method) {
    for (auto& call : delayedCalls_)
        if (call.owner == &owner && (method.empty() || call.method->name == method)) call.cancelled = true;
}

bool World::IsInvoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
        return !call.cancelled && call.owner == &owner && (method.empty() || call.method->name == method);
    });
}

void World::RunDelayedCalls() {
    ListWalk::Each(delayedCalls_, delayedCallWalks_, [&](DelayedCall& entry) {
        if (entry.cancelled || entry.serial >= clock_.frameCount || clock_.time + kTimeEpsilon < entry.due) return;
        // Marked before the call, so the method sees itself as no longer pending and can schedule
        // itself again with a new entry.
        entry.cancelled = true;
        const DelayedCall call = entry;  // the call may add to the list, which moves its entries
        // The default argument carries zeros and no object: a method with an int gets 0, and one
        // that takes a GameObject& is reported and not run.
        call.method->call(*call.owner, MethodArg{});
    });
}

// ---- the frame ----------------------------------------------------------------

void World::RunStarts() {
    // A Start may make behaviours whose Start is due before the same frame's updates.
    callbackLists_[kStarts].Walk(UINT64_MAX, [this](Behaviour* b) {
        BehaviourLife& life = LifeOf(*b);
        if (!life.started && b->isActiveAndEnabled()) {
            // Marked and moved from the starts list to its update lists before Start runs, so
            // Start cannot run twice and may itself disable or destroy the behaviour.
            life.started = true;
            SyncCallbackLists(*b);
            b->Start();
        }
    });
}

void World::ForEachStartedBehaviour(CallbackListIndex list, void (Behaviour::*hook)()) {
    // The behaviours that were there when the walk began.
    callbackLists_[list].Walk(nextBehaviourOrder_, [hook](Behaviour* b) {
        // Checked again at each step, since the hook of an earlier behaviour may have disabled
        // this one.
        if (LifeOf(*b).started && b->isActiveAndEnabled()) (b->*hook)();
    });
}

template <typename... Args>
void World::ForEachSystem(void (WorldSystem::*hook)(Args...), Args... args) {
    ListWalk::EachAsItGrows(systemOrder_, systemWalks_, [&](WorldSystem* system) { (system->*hook)(args...); });
}

void World::RunPhysicsStep() {
    // While this is set, Time::deltaTime gives the fixed step, so code shared by Update and
    // FixedUpdate gets the right delta.
    clock_.inPhysicsStep = true;
    clock_.fixedTime += Clock::kFixedDeltaTime;
    RunStarts();
    ForEachStartedBehaviour(kFixedUpdates, &Behaviour::FixedUpdate);
    ForEachSystem(&WorldSystem::PhysicsStep, Clock::kFixedDeltaTime);
    // Raised before the routines resume, so a wait for physics begun in this step's FixedUpdate
    // ends in this same step, after the systems have moved.
    ++clock_.physicsSteps;
    ResumeRoutines(WaitKind::PhysicsStep);
    clock_.inPhysicsStep = false;
}

void World::SetTimeScale(float scale) {
    // NaN, infinity and negative values leave the old scale in place; 0 is accepted and stops
    // scaled time.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("time: a time scale of {} is refused; it stays {}", scale, clock_.timeScale);
        return;
    }
    clock_.timeScale = scale;
}

void World::Tick(float realDeltaSeconds) {
    // 1. Scene changes and the clock.
    ++clock_.frameCount;
    // A single NaN or infinity would stay in the running time sums for good, so it is replaced
    // before anything is added.
    if (!std::isfinite(realDeltaSeconds)) {
        Log::Error("time: a frame of {} s counts as 0 s", realDeltaSeconds);
        realDeltaSeconds = 0;
    }
    clock_.unscaledDeltaTime = std::max(0.0f, realDeltaSeconds);
    clock_.unscaledTime += clock_.unscaledDeltaTime;
    const float scaled = clock_.unscaledDeltaTime * clock_.timeScale;
    // The cap applies after scaling and only to scaled time, so after a long hitch time falls
    // behind unscaledTime. It also bounds how many physics steps one frame can owe.
    clock_.deltaTime = scaled > Clock::kMaxDeltaTime ? Clock::kMaxDeltaTime : scaled;
    clock_.time += clock_.deltaTime;
    ForEachSystem(&WorldSystem::BeginFrame);

    // 2. Physics steps.
    clock_.accumulator += clock_.deltaTime;
    // Runs as many whole steps as have built up and carries the rest over: with a step of 0.02, an
    // accumulator of 0.05 gives two steps and leaves 0.01. A short frame may run none.
    while (clock_.accumulator + kTimeEpsilon >= Clock::kFixedDeltaTime) {
        clock_.accumulator -= Clock::kFixedDeltaTime;
        RunPhysicsStep();
    }
    // The tolerance lets a step run when the accumulator is a hair short, which leaves a tiny
    // negative rest.
    if (clock_.accumulator < 0) clock_.accumulator = 0;

    // 3. Input.
    ForEachSystem(&WorldSystem::SamplePointer);

    // 4. Frame updates, routines, delayed calls, tweens.
    RunStarts();
    ForEachStartedBehaviour(kUpdates, &Behaviour::Update);
    ResumeRoutines(WaitKind::Frame);
    RunDelayedCalls();
    ForEachSystem(&WorldSystem::AfterUpdate);

    // 5. Late updates.
    ForEachStartedBehaviour(kLateUpdates, &Behaviour::LateUpdate);

    // 6. Render.
    ForEachSystem(&WorldSystem::Render);

    // 7. End of frame.
    ++endOfFrameSerial_;
    // The serial was raised just before, which makes waits stored earlier in this frame due now.
    ResumeRoutines(WaitKind::EndOfFrame);

    // 8. Deferred destroys.
    FlushDestroys();
    // Comes after the destroys so that routines and calls they ended are dropped in the same
    // frame.
    Compact();
}

void World::Compact() {
    // The empty places close here, where no walk is under way.
    assert(!routineWalks_.blocked() && !delayedCallWalks_.blocked());
    // A finished routine whose code is still on the call stack keeps its state, because Resume
    // reads it once that code returns.
    std::erase_if(routines_, [](const auto& s) { return s->finished && !s->running; });
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.cancelled; });
    for (CallbackList& list : callbackLists_) list.Compact();
}

// ---- Time -------------------------------------------------------------------

float Time::deltaTime() {
    const World* w = World::Current();
    if (!w) return 0;
    return w->clock().inPhysicsStep ? Clock::kFixedDeltaTime : w->clock().deltaTime;
}
float Time::unscaledDeltaTime() { return World::Current() ? World::Current()->clock().unscaledDeltaTime : 0; }
double Time::time() { return World::Current() ? World::Current()->clock().time : 0; }
// Without a world the scale reads as 1, its neutral value, while the other clock readings here
// give 0.
float Time::timeScale() { return World::Current() ? World::Current()->clock().timeScale : 1; }
void Time::SetTimeScale(float scale) {
    // Without a world the request is dropped; a world made later does not pick it up.
    if (World* w = World::Current()) w->SetTimeScale(scale);
}
int Time::frameCount() { return World::Current() ? World::Current()->clock().frameCount : 0; }

}  // namespace snowroll
