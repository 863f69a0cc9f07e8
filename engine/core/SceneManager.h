#pragma once
// Scenes by name and build index. A scene is a JSON document (objects, as in templates), a builder
// function, or both (the document first, then the builder). The build list comes from the resource
// "Scenes/BuildList":
//   {"scenes": [{"name": "StartScene", "document": "Scenes/StartScene"}, {"name": "LobbyScene"},
//               {"name": "Arena", "document": "Scenes/Arena", "path": "Scenes/Maps/Arena.scene"}]}
// (a plain array of names also works); position in the list is the build index.
//
// A single-mode load unloads every other scene except the kept objects (DontDestroyOnLoad). Loads
// asked for during a frame happen at the end of that frame; outside a frame, at once. All objects of a
// new scene are built first, then awoken and enabled together, then the scene-loaded listeners run.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;
    using UnloadedListener = std::function<void(const std::string& name, int buildIndex)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Adds a scene to the build list (returns its build index); for a name already listed, attaches
    // the builder and/or document to it.
    int RegisterScene(std::string name, Builder builder = {}, std::string documentName = {});
    bool LoadBuildList(std::string_view resourceName = "Scenes/BuildList");
    bool LoadBuildList(const nlohmann::json& list);
    int SceneCountInBuildSettings() const { return static_cast<int>(registry_.size()); }
    std::optional<std::string> SceneNameAt(int buildIndex) const;
    int BuildIndexOf(std::string_view name) const; // -1 when unknown
    // By the entry's "path" in the build list ("Scenes/Maps/Arena.scene"), else by the path's file
    // name without extension matching a scene name; -1 when nothing matches.
    int BuildIndexOfPath(std::string_view path) const;

    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null for an unknown scene (with a warning).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene at the next safe point; refused for the last loaded scene and the kept objects.
    bool UnloadScene(Scene& scene);

    Scene& GetActiveScene() const { return *active_; }
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    std::size_t LoadedSceneCount() const;
    Scene* GetSceneAt(std::size_t index) const; // loaded scenes in load order
    Scene& KeptScene() { return *kept_; }

    int AddSceneLoadedListener(LoadedListener listener);
    int AddSceneUnloadedListener(UnloadedListener listener);
    void RemoveListener(int id);

    // Time an asynchronous load may spend building objects in one frame (default 4 ms).
    void SetAsyncFrameBudget(double seconds) { asyncBudget_ = seconds; }

    // Where new objects go: the active scene, or the scene being built while a builder runs.
    Scene& CreationScene() const;
    void MoveToKept(GameObject& root);
    // Visits every loaded scene's objects plus the kept ones.
    template <class F> void ForEachLoadedScene(F&& f) const {
        for (const auto& s : scenes_)
            if (s->IsLoaded())
                f(*s);
        f(*kept_);
    }

    // Called by the engine at the end of each frame (and after immediate loads).
    void ProcessPending();
    void UnloadAll(); // engine shutdown

private:
    struct Entry {
        std::string name;
        std::string document;
        Builder builder;
        std::string path;
    };
    struct Pending;
    struct AsyncJob;

    const Entry* Lookup(std::string_view name) const;
    std::unique_ptr<Scene> BuildNow(const Entry& entry, int buildIndex, bool& ok);
    void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void DestroySceneObjects(Scene& scene);
    void RemoveScene(Scene& scene);
    bool StepAsync(AsyncJob& job);

    Engine& engine_;
    std::vector<Entry> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::deque<std::unique_ptr<AsyncJob>> async_;
    std::vector<Scene*> toUnload_;
    struct Listener {
        int id;
        LoadedListener loaded;
        UnloadedListener unloaded;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    double asyncBudget_ = 0.004;
    bool processing_ = false;
};

} // namespace engine
