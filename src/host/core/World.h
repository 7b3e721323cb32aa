#pragma once
// The running world: the open scenes and their objects, the frame loop, the
// clock, timed routines, delayed calls and the host systems (physics, input,
// rendering, scene loading …) that plug into fixed moments of the frame.
//
// One frame (Tick) runs, in this order:
//   1. systems' BeginFrame (scene changes asked for last frame take effect)
//   2. physics steps of 0.02 s from an accumulator of scaled time; each step:
//      Start still due, FixedUpdate, systems' PhysicsStep (trigger reports),
//      then routines waiting for the next physics step
//   3. systems' SamplePointer
//   4. Start still due, Update, routines waiting a frame / seconds / a
//      condition, due delayed calls, systems' AfterUpdate (tweens)
//   5. LateUpdate
//   6. systems' Render
//   7. routines waiting for the end of the frame
//   8. deferred destroys (disabled, destroyed, then freed)
//
// A tree being destroyed (or a closing scene) is fixed when its destroy begins:
// what OnDisable or OnDestroy creates in it, or adds to it, never comes to life
// and is freed with it; nothing is moved into or out of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/core/CallbackList.h"
#include "host/core/GameObject.h"
#include "host/core/ListWalk.h"
#include "host/core/Routine.h"

namespace snowroll {

struct Scene {
    std::string name;
    int handle = 0;
    bool persistent = false;
    bool closing = false;  // its objects are being destroyed
    std::vector<std::unique_ptr<GameObject>> roots;
};

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*stepSeconds*/) {}
    virtual void SamplePointer() {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
};

struct Clock {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 0.333f;
    double time = 0;      // scaled seconds since the world began, at this frame
    float deltaTime = 0;  // scaled, clamped duration of this frame
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    uint64_t physicsSteps = 0;
    double fixedTime = 0;
    bool inPhysicsStep = false;
    double accumulator = 0;
};

struct RoutineState;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in; there is one at a time.
    static World* Current();

    // Runs one frame with the given real duration in seconds.
    void Tick(float realDeltaSeconds);
    const Clock& clock() const { return clock_; }
    // A scale that is negative or not finite is an error and leaves the scale as it was.
    void SetTimeScale(float scale);

    // ---- scenes
    Scene& CreateScene(std::string name);
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene& PersistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    // Destroys every object of the scene now (disabled, destroyed, freed) and closes it.
    void UnloadScene(Scene& scene);
    // The same for several scenes at once: every object of them is disabled, then
    // every one destroyed, then all are freed. The persistent scene stays open.
    void UnloadScenes(const std::vector<Scene*>& scenes);
    // Puts a detached object tree into a scene: every object is created and
    // enabled, parent before child; Start comes before their first frame.
    GameObject& AddRoot(Scene& scene, std::unique_ptr<GameObject> root);
    // The same for a whole scene's roots: all of them join before any is created,
    // so an Awake can find every object of its scene.
    void AddRoots(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots);
    // Every root of every open scene, persistent ones last.
    std::vector<GameObject*> Roots() const;

    // ---- systems
    template <typename T>
    T& GetSystem() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        systemOrder_.push_back(system.get());
        systems_.emplace(std::type_index(typeid(T)), std::move(system));
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- lookup
    bool IsRunning(RoutineHandle handle) const;
    // How many routines run and how many behaviours are registered (for checks and traces).
    size_t RunningRoutineCount() const;
    size_t BehaviourCount() const;

private:
    // The plumbing that objects and behaviours reach through WorldLifecycle
    // (host/core/WorldInternal.h).
    friend class WorldLifecycle;

    // The lists of behaviours with work of one kind (host/core/CallbackList.h).
    enum CallbackListIndex : uint8_t { kStarts, kFixedUpdates, kUpdates, kLateUpdates, kCallbackLists };

    // ---- objects and components
    void EnterWorld(const std::vector<GameObject*>& objects);
    bool CanJoin(const GameObject& object) const;
    void RegisterComponent(Behaviour& component);
    void Unregister(Behaviour& component);
    void ActivateComponent(Behaviour& component);
    void DeactivateComponent(Behaviour& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Behaviour& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Behaviour& component);
    void DetachForDestroy(const std::vector<GameObject*>& trees);
    void FlushDestroys();

    // ---- routines and delayed calls
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Behaviour& owner);
    template <typename Going>
    void StopRoutinesWhere(const Going& going);
    void SuspendRoutine(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> until);
    void Resume(RoutineState& state);
    void Cut(RoutineState& state, Routine::Handle frame);
    void ResumeRoutines(WaitKind phase);
    void Invoke(Behaviour& owner, const MethodInfo& method, float seconds);
    void CancelInvokes(const Behaviour& owner, std::string_view method = {});
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;
    void RunDelayedCalls();

    // ---- the frame
    void SyncCallbackLists(Behaviour& component);
    void RunStarts();
    void RunPhysicsStep();
    void ForEachStartedBehaviour(CallbackListIndex list, void (Behaviour::*hook)());
    template <typename... Args>
    void ForEachSystem(void (WorldSystem::*hook)(Args...), Args... args);
    void Compact();

    struct DelayedCall {
        Behaviour* owner;
        const MethodInfo* method;
        double due;
        int serial;
        bool cancelled;
    };

    Clock clock_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    // The registered behaviours are numbered in creation order. While active and
    // enabled, each is on the lists of the work it has: a Start still due, or
    // once started, each frame callback its type has.
    CallbackList callbackLists_[kCallbackLists];
    uint64_t nextBehaviourOrder_ = 1;
    size_t behaviourCount_ = 0;

    // Each list below is walked under one rule (host/core/ListWalk.h).

    std::vector<std::unique_ptr<RoutineState>> routines_;  // finished ones stay until compacted
    ListWalk::Count routineWalks_;
    std::unordered_map<uint64_t, RoutineState*> routinesById_;
    uint64_t nextRoutineId_ = 1;
    uint64_t endOfFrameSerial_ = 0;
    std::vector<DelayedCall> delayedCalls_;  // cancelled ones stay until compacted
    ListWalk::Count delayedCallWalks_;

    bool destroying_ = false;  // a tree's destroy is under way
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Behaviour>> pendingComponentDestroys_;

    bool trackMovedTransforms_ = false;
    std::vector<Ref<Transform>> movedTransforms_;

    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;  // a hook may create another system
    ListWalk::Count systemWalks_;
};

// The clock as gameplay code reads it.
class Time {
public:
    // Duration of this frame in scaled seconds; the step time inside a physics step.
    static float deltaTime();
    static float fixedDeltaTime() { return Clock::kFixedDeltaTime; }
    static float unscaledDeltaTime();
    static double time();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

}  // namespace snowroll
