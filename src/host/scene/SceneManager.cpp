/*
 * Queues scene loads and carries them out in BeginFrame, so asking for a scene never changes the
 * world on the spot. The static functions find the manager through the current World; the load
 * calls only append to requests_. BeginFrame reads each file through LoadSceneData and passes good
 * data to Open, which closes old scenes if asked, adds the new roots and then tells the listeners.
 */
#include "host/scene/SceneManager.h"

#include <algorithm>
#include <system_error>

#include "host/core/Log.h"
#include "host/scene/AssetPath.h"

namespace snowroll {
namespace {

SceneManager* Manager() {
    World* world = World::Current();
    return world ? &world->GetSystem<SceneManager>() : nullptr;
}

}  // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // The null operation marks a blocking load, which BeginFrame reads and opens in one pass.
    if (auto* m = Manager()) m->requests_.push_back(Request{std::string(name), mode, nullptr, false, {}});
}

// The caller and the queued request share the operation: BeginFrame reports progress through it,
// and the caller can hold the opening back with allowSceneActivation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    if (auto* m = Manager()) m->requests_.push_back(Request{std::string(name), mode, operation, false, {}});
    return operation;
}

Scene* SceneManager::GetActiveScene() {
    World* world = World::Current();
    return world ? world->ActiveScene() : nullptr;
}

int SceneManager::sceneCount() {
    World* world = World::Current();
    if (!world) return 0;
    return static_cast<int>(
        std::count_if(world->scenes().begin(), world->scenes().end(), [](const auto& s) { return !s->persistent; }));
}

bool SceneManager::SceneExists(std::string_view name) {
    std::error_code ec;
    // The error_code overload turns a file system error into false instead of an exception.
    return !name.empty() && std::filesystem::is_regular_file(snowroll::SceneFilePath(name), ec);
}

std::string SceneManager::SceneFilePath(std::string_view name) { return snowroll::SceneFilePath(name).string(); }

int SceneManager::AddSceneLoaded(LoadedHandler handler) {
    auto* m = Manager();
    if (!m) return 0;
    m->loadedHandlers_.emplace_back(m->nextId_, std::move(handler));
    // Both listener lists draw on nextId_: if this returns 5, the next AddLoadListener returns 6.
    return m->nextId_++;
}

void SceneManager::RemoveSceneLoaded(int id) {
    if (auto* m = Manager()) std::erase_if(m->loadedHandlers_, [id](const auto& h) { return h.first == id; });
}

int SceneManager::AddLoadListener(LoadListener listener) {
    auto* m = Manager();
    if (!m) return 0;
    m->loadListeners_.emplace_back(m->nextId_, std::move(listener));
    return m->nextId_++;
}

void SceneManager::RemoveLoadListener(int id) {
    if (auto* m = Manager()) std::erase_if(m->loadListeners_, [id](const auto& h) { return h.first == id; });
}

Scene* SceneManager::Open(SceneData data, LoadSceneMode mode) {
    // 1. Single mode closes every open scene first, all together; the lasting objects stay.
    if (mode == LoadSceneMode::Single) {
        // Collected first, so the walk over the world's scenes has ended before unloading starts.
        std::vector<Scene*> open;
        for (const auto& scene : world_.scenes())
            if (!scene->persistent) open.push_back(scene.get());
        world_.UnloadScenes(open);
    }
    // 2. The new scene's objects are created and enabled, parent before child.
    Scene& scene = world_.CreateScene(data.name);
    // Set before the roots are added, so code they run on being enabled already gets this scene
    // from GetActiveScene.
    if (mode == LoadSceneMode::Single) world_.SetActiveScene(&scene);
    world_.AddRoots(scene, std::move(data.roots));
    // 3. Then the notifications, before any of them has its first frame.
    for (const auto& [id, listener] : std::vector(loadListeners_))
        listener(scene.name, mode == LoadSceneMode::Additive);
    // Looping over a copy lets a handler add or remove handlers; the change counts from the next
    // load.
    for (const auto& [id, handler] : std::vector(loadedHandlers_)) handler(scene, mode);
    return &scene;
}

// Held loads don't block later ones. With async A queued before blocking B, the first frame reads
// A and opens B; A opens a frame later, if allowed.
void SceneManager::BeginFrame() {
    if (requests_.empty()) return;
    auto requests = std::move(requests_);
    // A moved-from vector has unspecified contents, and requests_ must start empty to collect
    // loads asked for during the loop.
    requests_.clear();
    std::vector<Request> waiting;
    for (auto& request : requests) {
        // A background load reads this frame and opens from the next one on.
        if (!request.read) {
            Log::Info("scene {}: loading", request.name);
            request.data = LoadSceneData(request.name, world_.PersistentScene().roots);
            request.read = true;
            if (!request.data.ok()) {
                for (const auto& line : request.data.errors) Log::Error(line);
                Log::Error("scene {} did not load; the running scenes go on", request.name);
                if (request.operation) {
                    request.operation->failed = true;
                    request.operation->isDone = true;
                }
                // Drops only this request; the rest of the queue still runs.
                continue;
            }
            if (request.operation) {
                request.operation->progress = 0.9f;
                waiting.push_back(std::move(request));
                continue;
            }
        }
        if (request.operation && !request.operation->allowSceneActivation) {
            waiting.push_back(std::move(request));
            continue;
        }
        Open(std::move(request.data), request.mode);
        if (request.operation) {
            request.operation->progress = 1;
            // Set after Open returns, so the loaded handlers have run before a poller sees isDone.
            request.operation->isDone = true;
        }
    }
    // Loads asked for while opening (a root's Awake may ask) come after the held ones.
    for (auto& r : requests_) waiting.push_back(std::move(r));
    requests_ = std::move(waiting);
}

}  // namespace snowroll
