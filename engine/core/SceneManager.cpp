/*
 * Keeps the registry of known scenes and the list of existing ones, and carries out loads and
 * unloads. Immediate and queued loads go through BuildNow and then Activate; asynchronous ones
 * advance through StepAsync, one job at a time, and end in the same Activate. While processing_ is
 * set, load and unload requests from builders, listeners or dying objects are queued instead of
 * running nested. building_ points to the scene under construction so that new objects land there,
 * and code that sets it restores the previous value afterwards.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTreeSerializer.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

namespace engine {

// A load asked for during a frame or during other scene work, held until ProcessPending runs it.
struct SceneManager::Pending {
    const Entry* entry;
    int buildIndex;
    LoadSceneMode mode;
};

// The state of one asynchronous load between calls of StepAsync. The entry is a copy, so
// registering more scenes or changing this one while the load is under way does not affect it.
struct SceneManager::AsyncJob {
    enum class Stage { Start, Build, Builder, Ready };
    std::shared_ptr<AsyncOperation> op;
    Entry entry;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Stage stage = Stage::Start;
    // The order of these three members matters: they are destroyed last to first, so build goes
    // before the scene and the document it was constructed from.
    std::shared_ptr<const nlohmann::json> document;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<ObjectTreeSerializer::SceneBuild> build;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // The kept scene stays out of scenes_, so a single-mode load does not clear it and
    // LoadedSceneCount does not count it.
    kept_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    kept_->activated_ = true;
    // An empty scene gives active_ a target before the first load. Neither of these scenes goes
    // through Activate, so activated_ is set by hand.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    scenes_.back()->activated_ = true;
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

int SceneManager::RegisterScene(std::string name, Builder builder, std::string documentName) {
    if (name.empty()) {
        log::Warning("scenes", "scene without a name not registered");
        return -1;
    }
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        if (registry_[i].name == name) {
            // Only the parts that are given replace the old ones. Code can register a builder and
            // a build list can add the document to the same scene, in either order, and the index
            // stays the same.
            if (builder)
                registry_[i].builder = std::move(builder);
            if (!documentName.empty())
                registry_[i].document = std::move(documentName);
            return static_cast<int>(i);
        }
    }
    // The build index is the position in registry_, so scenes registered before a build list is
    // loaded come ahead of the list's new names.
    registry_.push_back({std::move(name), std::move(documentName), std::move(builder), {}});
    return static_cast<int>(registry_.size() - 1);
}

bool SceneManager::LoadBuildList(std::string_view resourceName) {
    auto doc = engine_.GetResources().LoadJson(resourceName);
    if (!doc)
        return false;
    return LoadBuildList(*doc);
}

bool SceneManager::LoadBuildList(const nlohmann::json& list) {
    const nlohmann::json* entries = &list;
    if (list.is_object()) {
        auto it = list.find("scenes");
        if (it == list.end()) {
            log::Warning("scenes", "build list has no 'scenes'");
            return false;
        }
        entries = &*it;
    }
    if (!entries->is_array()) {
        log::Warning("scenes", "build list 'scenes' is not an array");
        return false;
    }
    // An entry of the wrong shape makes the result false, but the others are still registered. It
    // takes up no build index, so the scenes after it move up by one.
    bool allGood = true;
    for (const auto& e : *entries) {
        if (e.is_string()) {
            RegisterScene(e.get<std::string>());
        } else if (e.is_object() && e.contains("name") && e["name"].is_string()) {
            std::string document;
            if (auto d = e.find("document"); d != e.end() && d->is_string())
                document = d->get<std::string>();
            const int index = RegisterScene(e["name"].get<std::string>(), {}, std::move(document));
            // The index is -1 when the name was empty, and then there is no registry entry to hold
            // the path.
            if (auto p = e.find("path"); index >= 0 && p != e.end() && p->is_string())
                registry_[static_cast<std::size_t>(index)].path = p->get<std::string>();
        } else {
            log::Warning("scenes", "build list entry skipped: neither a name nor {{\"name\": ...}}");
            allGood = false;
        }
    }
    return allGood;
}

std::optional<std::string> SceneManager::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
        return std::nullopt;
    return registry_[static_cast<std::size_t>(buildIndex)].name;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < registry_.size(); ++i)
        if (registry_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SceneManager::BuildIndexOfPath(std::string_view path) const {
    for (std::size_t i = 0; i < registry_.size(); ++i)
        if (!registry_[i].path.empty() && registry_[i].path == path)
            return static_cast<int>(i);
    // No path matched, so try the file name: "Scenes/Maps/Arena.scene" becomes "Arena.scene" after
    // the last slash and "Arena" before the last dot. A dot in first place is not taken as the
    // start of an extension.
    std::string_view stem = path;
    if (const auto slash = stem.rfind('/'); slash != std::string_view::npos)
        stem.remove_prefix(slash + 1);
    if (const auto dot = stem.rfind('.'); dot != std::string_view::npos && dot > 0)
        stem = stem.substr(0, dot);
    return BuildIndexOf(stem);
}

const SceneManager::Entry* SceneManager::Lookup(std::string_view name) const {
    const int index = BuildIndexOf(name);
    return index < 0 ? nullptr : &registry_[static_cast<std::size_t>(index)];
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto name = SceneNameAt(buildIndex);
    if (!name) {
        log::Warning("scenes", "no scene with build index {}", buildIndex);
        return false;
    }
    return LoadScene(*name, mode);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const Entry* entry = Lookup(name);
    if (entry == nullptr) {
        log::Warning("scenes", "scene '{}' is not in the build list", name);
        return false;
    }
    const int index = BuildIndexOf(name);
    // For a queued load, true means only that the scene is known. If its build fails later, the
    // caller hears of it only through the log.
    if (engine_.InFrame() || processing_) {
        pending_.push_back(std::make_unique<Pending>(Pending{entry, index, mode}));
        return true;
    }
    bool ok = false;
    // Set during the build and activation so that a LoadScene call from a builder or a listener is
    // queued rather than run inside this one.
    processing_ = true;
    auto scene = BuildNow(*entry, index, ok);
    if (ok)
        Activate(std::move(scene), mode);
    // Must be cleared before ProcessPending, which returns at once while it is set. The call then
    // runs whatever was queued in the meantime.
    processing_ = false;
    ProcessPending();
    return ok;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const auto name = SceneNameAt(buildIndex);
    if (!name) {
        log::Warning("scenes", "no scene with build index {}", buildIndex);
        return nullptr;
    }
    return LoadSceneAsync(*name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const Entry* entry = Lookup(name);
    if (entry == nullptr) {
        log::Warning("scenes", "scene '{}' is not in the build list", name);
        return nullptr;
    }
    // Nothing is built here, even outside a frame; the job waits in async_ for ProcessPending to
    // step it.
    auto job = std::make_unique<AsyncJob>();
    job->op = std::make_shared<AsyncOperation>(entry->name);
    job->entry = *entry;
    job->buildIndex = BuildIndexOf(name);
    job->mode = mode;
    auto op = job->op;
    async_.push_back(std::move(job));
    return op;
}

std::unique_ptr<Scene> SceneManager::BuildNow(const Entry& entry, int buildIndex, bool& ok) {
    ok = false;
    auto scene = std::make_unique<Scene>(entry.name, buildIndex);
    // The previous value is put back on both ways out, so a build started inside another leaves
    // the outer one's target intact. A scene whose document fails is dropped with what it already
    // holds, while an entry with neither document nor builder gives a valid empty scene.
    Scene* previous = building_;
    building_ = scene.get();
    if (!entry.document.empty()) {
        auto doc = engine_.GetResources().LoadJson(entry.document);
        if (!doc || !ObjectTreeSerializer::BuildScene(*doc, *scene)) {
            log::Warning("scenes", "scene '{}': document '{}' could not be loaded", entry.name,
                         entry.document);
            building_ = previous;
            return nullptr;
        }
    }
    if (entry.builder)
        entry.builder(*scene);
    building_ = previous;
    ok = true;
    return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    Scene& ref = *scene;
    if (mode == LoadSceneMode::Single) {
        // Objects made by OnDestroy of the old scenes land in the new one.
        Scene* previous = building_;
        building_ = &ref;
        // RemoveScene erases from scenes_, so the loops run over a copy. The objects of every old
        // scene are destroyed before the first scene is removed and its unloaded listeners run.
        std::vector<Scene*> old;
        for (const auto& s : scenes_)
            old.push_back(s.get());
        for (Scene* s : old)
            DestroySceneObjects(*s);
        for (Scene* s : old)
            RemoveScene(*s);
        building_ = previous;
    }
    scenes_.push_back(std::move(scene));
    // An additive load leaves the active scene and the level load time alone, unless there is no
    // active scene.
    if (mode == LoadSceneMode::Single || active_ == nullptr) {
        active_ = &ref;
        engine_.GetTime().levelLoadTime_ = engine_.GetTime().CurrentTime();
    }
    // Set before the roots are activated, so code that runs during activation already sees the
    // scene as loaded and can find it by name.
    ref.activated_ = true;
    // Activating one root may destroy another, so handles are kept instead of pointers and a root
    // that has gone is skipped.
    std::vector<Handle<GameObject>> roots;
    for (GameObject* root : ref.GetRootGameObjects())
        roots.push_back(root->GetHandle());
    for (const auto& h : roots)
        if (GameObject* root = h.Get())
            root->RefreshActivation();
    // Listeners may add or remove listeners, which would break a loop over listeners_ itself. One
    // removed during this round is still called from the copy.
    const std::vector<Listener> listeners = listeners_;
    for (const auto& l : listeners)
        if (l.loaded)
            l.loaded(ref, mode);
}

void SceneManager::DestroySceneObjects(Scene& scene) {
    // From here IsLoaded is false, so lookups and LoadedSceneCount leave the scene out while its
    // objects are being destroyed.
    scene.unloading_ = true;
    // Destroying objects can create new ones in the same scene, so it is repeated. The limit of 8
    // rounds keeps a scene that refills itself from looping forever.
    for (int round = 0; round < 8 && scene.ObjectCount() > 0; ++round)
        engine_.DestroyObjectsNow(scene.GetRootGameObjects());
}

void SceneManager::RemoveScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
    if (it == scenes_.end())
        return;
    // Keeps the scene alive after it leaves the list, since the listeners below are given its name
    // and index.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    // The oldest remaining scene takes over as active, or none when the list is empty.
    if (active_ == owned.get())
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    const std::vector<Listener> listeners = listeners_;
    for (const auto& l : listeners)
        if (l.unloaded)
            l.unloaded(owned->GetName(), owned->GetBuildIndex());
}

bool SceneManager::UnloadScene(Scene& scene) {
    if (&scene == kept_.get() || LoadedSceneCount() <= 1) {
        log::Warning("scenes", "scene '{}' cannot be unloaded (kept objects, or the last scene)",
                     scene.GetName());
        return false;
    }
    // Asking twice for the same scene queues it once.
    if (std::find(toUnload_.begin(), toUnload_.end(), &scene) == toUnload_.end())
        toUnload_.push_back(&scene);
    if (!engine_.InFrame() && !processing_)
        ProcessPending();
    return true;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || &scene == kept_.get())
        return false;
    active_ = &scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->IsLoaded() && s->GetName() == name)
            return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->IsLoaded() && s->GetBuildIndex() == buildIndex)
            return s.get();
    return nullptr;
}

std::size_t SceneManager::LoadedSceneCount() const {
    return static_cast<std::size_t>(
        std::count_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s->IsLoaded(); }));
}

Scene* SceneManager::GetSceneAt(std::size_t index) const {
    // The index is counted down only for loaded scenes, because && skips the decrement for others.
    // With index 1, the first loaded scene lowers it to 0 and the second is returned.
    for (const auto& s : scenes_)
        if (s->IsLoaded() && index-- == 0)
            return s.get();
    return nullptr;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    // Both kinds of listener share one list and one id sequence, so RemoveListener needs only the
    // id.
    listeners_.push_back({nextListenerId_, std::move(listener), {}});
    return nextListenerId_++;
}

int SceneManager::AddSceneUnloadedListener(UnloadedListener listener) {
    listeners_.push_back({nextListenerId_, {}, std::move(listener)});
    return nextListenerId_++;
}

void SceneManager::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// The kept scene is the last resort, for times when no scene is active, such as after UnloadAll.
Scene& SceneManager::CreationScene() const {
    if (building_ != nullptr)
        return *building_;
    if (active_ != nullptr)
        return *active_;
    return *kept_;
}

void SceneManager::MoveToKept(GameObject& root) {
    Scene* from = root.GetScene();
    if (from == nullptr || from == kept_.get())
        return;
    if (root.GetTransform().GetParent() != nullptr) {
        log::Warning("scenes", "DontDestroyOnLoad works on root objects; '{}' is not one", root.GetName());
        return;
    }
    Transform::MoveTree(root, *from, *kept_);
}

// Runs queued loads first, then unloads, then one step of the oldest asynchronous load. The guard
// makes a nested call return at once, leaving its requests in the queues.
void SceneManager::ProcessPending() {
    if (processing_)
        return;
    processing_ = true;
    // Loads requested while a batch runs go into the emptied pending_ and are taken in the next
    // round. What remains after 8 rounds waits for the next call.
    for (int round = 0; round < 8 && !pending_.empty(); ++round) {
        std::vector<std::unique_ptr<Pending>> work;
        work.swap(pending_);
        for (const auto& p : work) {
            bool ok = false;
            auto scene = BuildNow(*p->entry, p->buildIndex, ok);
            if (ok)
                Activate(std::move(scene), p->mode);
        }
    }
    if (!toUnload_.empty()) {
        std::vector<Scene*> work;
        work.swap(toUnload_);
        for (Scene* s : work) {
            // A single-mode load above may already have removed this scene, so the pointer is only
            // compared until it is found in scenes_.
            auto it =
                std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == s; });
            // The count is checked again because several unloads can be queued together: with two
            // scenes loaded and both queued, the first goes and the second stays as the last one.
            if (it == scenes_.end() || LoadedSceneCount() <= 1)
                continue;
            DestroySceneObjects(*s);
            RemoveScene(*s);
        }
    }
    // Only the front job advances, so asynchronous loads finish in the order requested, and one
    // that waits for permission to activate holds back those behind it.
    if (!async_.empty() && StepAsync(*async_.front()))
        async_.pop_front();
    processing_ = false;
}

// Returns true when the job is over, whether loaded or failed, and the caller then drops it. False
// means it needs another call.
bool SceneManager::StepAsync(AsyncJob& job) {
    using Clock = std::chrono::steady_clock;
    AsyncOperation& op = *job.op;
    switch (job.stage) {
    case AsyncJob::Stage::Start: {
        job.scene = std::make_unique<Scene>(job.entry.name, job.buildIndex);
        if (!job.entry.document.empty()) {
            job.document = engine_.GetResources().LoadJson(job.entry.document);
            if (job.document)
                job.build = std::make_unique<ObjectTreeSerializer::SceneBuild>(*job.document, *job.scene);
            if (!job.build || !job.build->Valid()) {
                log::Warning("scenes", "scene '{}': document '{}' could not be loaded", job.entry.name,
                             job.entry.document);
                job.build.reset();
                job.scene.reset();
                op.Finish(true);
                return true;
            }
        }
        op.progress_ = 0.1f;
        job.stage = AsyncJob::Stage::Build;
        return false;
    }
    case AsyncJob::Stage::Build: {
        if (job.build) {
            const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(asyncBudget_));
            Scene* previous = building_;
            building_ = job.scene.get();
            // The body runs before the clock is checked, so each call makes at least one build
            // step, even with a budget of 0.
            do {
                job.build->BuildNext();
            } while (!job.build->Done() && Clock::now() < deadline);
            // Left until the whole document is built, so that the objects to be referred to exist.
            if (job.build->Done())
                job.build->ResolveReferences();
            building_ = previous;
            // Building covers progress from 0.1 to 0.8: 5 of 20 built gives 0.1 + 0.7 * 0.25 =
            // 0.275. The minimum of 1 avoids dividing by zero for an empty document.
            const float total = static_cast<float>(std::max<std::size_t>(job.build->Total(), 1));
            op.progress_ = 0.1f + 0.7f * static_cast<float>(job.build->Built()) / total;
            if (!job.build->Done())
                return false;
        }
        op.progress_ = 0.8f;
        job.stage = AsyncJob::Stage::Builder;
        return false;
    }
    // The builder runs to its end in one step, outside the time budget.
    case AsyncJob::Stage::Builder:
        if (job.entry.builder) {
            Scene* previous = building_;
            building_ = job.scene.get();
            job.entry.builder(*job.scene);
            building_ = previous;
        }
        op.progress_ = 0.9f;
        job.stage = AsyncJob::Stage::Ready;
        // A load already allowed to activate does so in this same step instead of waiting for the
        // next call.
        [[fallthrough]];
    case AsyncJob::Stage::Ready:
        // The finished scene stays in the job, outside scenes_ and with its progress at 0.9, until
        // activation is allowed.
        if (!op.AllowSceneActivation())
            return false;
        job.build.reset();
        Activate(std::move(job.scene), job.mode);
        op.Finish(false);
        return true;
    }
    return true;
}

void SceneManager::UnloadAll() {
    // Keeps loads requested by dying objects from starting during the teardown.
    processing_ = true;
    pending_.clear();
    async_.clear();
    // Destroying objects in one scene may create some in another, so each round covers every scene
    // and the loop ends only when they are all empty or after 8 rounds.
    for (int round = 0; round < 8; ++round) {
        std::vector<Scene*> all;
        for (const auto& s : scenes_)
            all.push_back(s.get());
        for (Scene* s : all)
            DestroySceneObjects(*s);
        DestroySceneObjects(*kept_);
        bool empty = kept_->ObjectCount() == 0;
        for (const auto& s : scenes_)
            empty = empty && s->ObjectCount() == 0;
        if (empty)
            break;
    }
    // The scenes go without calling the unloaded listeners. GetActiveScene must not be used after
    // this, as it dereferences active_; kept_ itself remains.
    scenes_.clear();
    active_ = nullptr;
    processing_ = false;
}

} // namespace engine
