#pragma once
// Opens and closes scenes by name. A load asked for during a frame takes
// effect at the start of the next one:
//   single   — every open scene closes (its objects are disabled and destroyed),
//              then the new scene opens; the lasting objects stay
//   additive — the new scene opens on top of the open ones
// A background load reads the file over a frame or two; its progress stops at
// 0.9 while activation is held. A scene that fails to load logs why, creates
// nothing, and leaves the running scenes as they were.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/World.h"
#include "host/scene/SceneLoader.h"

namespace snowroll {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
};

class SceneManager : public WorldSystem {
public:
    explicit SceneManager(World& world) : world_(world) {}

    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static int sceneCount();
    static bool SceneExists(std::string_view name);
    static std::string SceneFilePath(std::string_view name);

    // Told after a scene's objects are created and enabled, before their first frame.
    using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;
    static int AddSceneLoaded(LoadedHandler handler);
    static void RemoveSceneLoaded(int id);
    // Told of every load that opens a scene, for the headless trace: its name and whether it was additive.
    using LoadListener = std::function<void(std::string_view name, bool additive)>;
    static int AddLoadListener(LoadListener listener);
    static void RemoveLoadListener(int id);

    void BeginFrame() override;

    // Opens already-read scene data now (the scene manager's last step; tests use it too).
    Scene* Open(SceneData data, LoadSceneMode mode);

private:
    struct Request {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        bool read = false;
        SceneData data;
    };

    World& world_;
    std::vector<Request> requests_;
    std::vector<std::pair<int, LoadedHandler>> loadedHandlers_;
    std::vector<std::pair<int, LoadListener>> loadListeners_;
    int nextId_ = 1;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::LoadSceneMode, Single, Additive)
