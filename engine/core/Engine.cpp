/*
 * Runs the frame loop and carries out deferred destruction. Components are listed by id and looked
 * up again on each pass, so one destroyed in the meantime is skipped rather than touched. Destroy
 * requests only mark and queue their target; the queues are worked off near the end of the frame,
 * before and after pending scene changes. Ids that no longer resolve are dropped last, when no
 * pass is walking the list.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace engine {
namespace {
Engine* g_current = nullptr;
// Bounds both the rounds of queued destruction and the rounds of gathering late children, so
// callbacks that keep making new work cannot hang a frame.
constexpr int kMaxDestructionRounds = 16;
} // namespace

Engine::Engine() {
    previous_ = g_current;
    g_current = this;
}

// Scenes unload while this engine is still current, so component callbacks can call Current().
// Routines are stopped a second time to catch those started by these callbacks.
Engine::~Engine() {
    routines_.StopAll();
    scenes_.UnloadAll();
    routines_.StopAll();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        log::Error("core", "Engine::Current() with no engine running");
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::RegisterComponent(Component& component) {
    components_.push_back(component.Id());
}

// Adding a subsystem twice keeps its first place in the order.
void Engine::AddSubsystem(Subsystem& subsystem) {
    if (std::find(subsystems_.begin(), subsystems_.end(), &subsystem) == subsystems_.end())
        subsystems_.push_back(&subsystem);
}

void Engine::RemoveSubsystem(Subsystem& subsystem) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), &subsystem), subsystems_.end());
}

template <class F> void Engine::ForEachComponent(F&& f) {
    const std::size_t count = components_.size(); // components added meanwhile wait for the next pass
    // Walks by index because a callback may append to components_ and reallocate it, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Object* object = Object::Lookup(components_[i]);
        if (object == nullptr)
            continue;
        auto& c = static_cast<Component&>(*object);
        // Checked per component just before the call, so one disabled or marked for destruction by
        // an earlier callback of the same pass is left out.
        if (c.live_ && !c.IsDestroying() && !c.owner_->IsDestroying())
            f(c);
    }
}

// The subsystems registered when the phase starts, in order; one removed during the phase is passed
// over from then on, one added waits for the next phase. The snapshot lives in a kept buffer, so a
// steady frame copies without allocating (a phase run from inside another takes a buffer of its own).
template <class F> void Engine::ForEachSubsystem(F&& f) {
    std::vector<Subsystem*> snapshot = std::move(subsystemSnapshot_);
    snapshot.assign(subsystems_.begin(), subsystems_.end());
    for (Subsystem* s : snapshot)
        if (std::find(subsystems_.begin(), subsystems_.end(), s) != subsystems_.end())
            f(*s);
    snapshot.clear();
    subsystemSnapshot_ = std::move(snapshot);
}

void Engine::RunStarts() {
    ForEachComponent([](Component& c) {
        if (!c.started_) {
            // Set before the call, so HasStarted() is already true inside Start.
            c.started_ = true;
            c.Start();
        }
    });
}

void Engine::Post(std::function<void()> work) {
    if (!work)
        return;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

// The queue is taken under the lock but run outside it: work may call Post without deadlocking,
// and what it posts waits for the next frame.
void Engine::RunPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& w : work)
        w();
}

void Engine::Frame(double deltaSeconds) {
    if (InFrame()) {
        log::Warning("core", "Frame() called from inside a frame; ignored");
        return;
    }
    ++frameDepth_;
    time_.BeginFrame(deltaSeconds);
    ForEachSubsystem([](Subsystem& s) { s.OnFrameBegin(); });
    RunPosted();
    RunStarts();
    while (time_.NextFixedStepDue()) {
        time_.BeginFixedStep();
        ForEachComponent([](Component& c) {
            // A component added since the last RunStarts has not started yet and sits out the
            // remaining fixed steps.
            if (c.started_)
                c.FixedUpdate();
        });
        routines_.ResumeFixedStep();
        const float dt = time_.FixedDeltaTime();
        ForEachSubsystem([dt](Subsystem& s) { s.OnFixedStep(dt); });
        time_.EndFixedStep();
    }
    // Catches components added by the first round of Start calls or during the fixed steps, so
    // they get Update in this same frame.
    RunStarts();
    ForEachComponent([](Component& c) {
        if (c.started_)
            c.Update();
    });
    routines_.ResumeAfterUpdate();
    ForEachComponent([](Component& c) {
        if (c.started_)
            c.LateUpdate();
    });
    ForEachSubsystem([](Subsystem& s) { s.OnRender(); });
    routines_.ResumeEndOfFrame();
    ForEachSubsystem([](Subsystem& s) { s.OnFrameEnd(); });
    ProcessDestruction();
    scenes_.ProcessPending();
    // Second pass for destruction requested while scene changes were processed.
    ProcessDestruction();
    // Compacted only here: erasing during a ForEachComponent pass would shift the indices it walks
    // by.
    std::erase_if(components_, [](ObjectId id) { return Object::Lookup(id) == nullptr; });
    --frameDepth_;
}

// The mark takes effect at once, stopping further component passes over the object's own
// components, while deletion waits. It also keeps a second request from queuing the object twice.
void Engine::RequestDestroy(GameObject& object) {
    if (object.IsDestroying())
        return;
    object.MarkDestroying();
    destroyObjects_.push_back(object.Id());
}

void Engine::RequestDestroy(Component& component) {
    if (component.IsDestroying())
        return;
    component.MarkDestroying();
    destroyComponents_.push_back(component.Id());
}

void Engine::FlushDestroyed() {
    if (InFrame()) {
        log::Warning("core", "FlushDestroyed() inside a frame ignored; destruction happens at its end");
        return;
    }
    ProcessDestruction();
}

// Each round swaps the queues out before working on them, so requests made by OnDisable or
// OnDestroy land in the next round. Components go before objects, and objects are looked up only
// after that.
void Engine::ProcessDestruction() {
    for (int round = 0; round < kMaxDestructionRounds; ++round) {
        if (destroyComponents_.empty() && destroyObjects_.empty())
            return;
        std::vector<ObjectId> components;
        components.swap(destroyComponents_);
        for (ObjectId id : components)
            if (Object* o = Object::Lookup(id))
                DestroyComponentNow(static_cast<Component&>(*o));
        std::vector<ObjectId> objects;
        objects.swap(destroyObjects_);
        std::vector<GameObject*> roots;
        for (ObjectId id : objects)
            if (Object* o = Object::Lookup(id))
                roots.push_back(static_cast<GameObject*>(o));
        DestroyObjectsNow(std::move(roots));
    }
    log::Warning("core", "destruction still cascading after {} rounds; the rest waits for the next frame",
                 kMaxDestructionRounds);
}

void Engine::DestroyComponentNow(Component& c) {
    c.MarkDestroying();
    if (c.live_) {
        // Cleared before OnDisable, so the call cannot be delivered twice.
        c.live_ = false;
        routines_.StopAll(c);
        c.OnDisable();
    }
    // Stops routines that OnDisable itself started, and those of a component that was not live.
    routines_.StopAll(c);
    if (c.awoken_ && !c.destroyedCalled_) {
        c.destroyedCalled_ = true;
        c.OnDestroy();
    }
    GameObject* owner = c.owner_;
    if (owner == nullptr)
        return;
    auto& list = owner->components_;
    // Searched only after the callbacks, since they may have changed the owner's list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out of the list first, so the destructor runs when the owner no longer lists the
        // component.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

// Tears down whole subtrees in stages: gather and mark, OnDisable for the batch, OnDestroy for the
// batch, detach from surviving parents, then delete.
void Engine::DestroyObjectsNow(std::vector<GameObject*> roots) {
    if (roots.empty())
        return;
    // dying guards against handling an object twice, as when both a parent and its child were
    // requested; order lists parents before their children; fresh holds what the current round
    // found.
    std::unordered_set<GameObject*> dying;
    std::vector<GameObject*> order;
    std::vector<GameObject*> fresh;
    auto collect = [&](auto&& self, GameObject& o) -> void {
        if (dying.insert(&o).second) {
            order.push_back(&o);
            fresh.push_back(&o);
        }
        // Children are visited even below an object already gathered, because a later round looks
        // for newcomers there.
        Transform& t = o.GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            self(self, t.GetChild(i)->GetGameObject());
    };
    // Callbacks may attach new children to dying objects: repeat until nothing new turns up.
    for (int round = 0; round < kMaxDestructionRounds; ++round) {
        fresh.clear();
        // Later rounds rescan everything gathered so far. If A has child B and A's OnDestroy
        // attaches C to B, round 1 walks A and B again and finds only C fresh.
        const std::vector<GameObject*> starts = round == 0 ? roots : order;
        for (GameObject* r : starts)
            collect(collect, *r);
        if (fresh.empty())
            break;
        const std::vector<GameObject*> batch = fresh;
        // The whole batch is marked before the first callback, so no callback sees another object
        // of the batch as still active.
        for (GameObject* o : batch) {
            o->MarkDestroying();
            o->activeInHierarchy_ = false;
        }
        for (GameObject* o : batch)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                // Indexed, with the size read again each time, because a callback may add
                // components to this object.
                Component& c = *o->components_[i];
                c.MarkDestroying();
                if (c.live_) {
                    c.live_ = false;
                    routines_.StopAll(c);
                    c.OnDisable();
                }
            }
        for (GameObject* o : batch)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                // Runs after OnDisable has reached the whole batch, so an OnDestroy can rely on
                // the batch's live components being disabled already.
                routines_.StopAll(c);
                if (c.awoken_ && !c.destroyedCalled_) {
                    c.destroyedCalled_ = true;
                    c.OnDestroy();
                }
            }
    }
    // Only the top of a dying subtree can have a surviving parent; links between two dying objects
    // are left as they are.
    for (GameObject* o : order) {
        Transform* parent = o->GetTransform().GetParent();
        if (parent != nullptr && dying.count(&parent->GetGameObject()) == 0)
            o->GetTransform().DetachFromParentSilently();
    }
    // Ownership moves here from the scenes' lists first, so destructors run when those lists no
    // longer contain dying objects.
    std::vector<std::unique_ptr<GameObject>> doomed;
    std::unordered_set<Scene*> scenes;
    for (GameObject* o : order)
        if (o->scene_ != nullptr)
            scenes.insert(o->scene_);
    for (Scene* s : scenes) {
        auto& objects = s->objects_;
        // Stable, so survivors keep their order and the dying keep theirs: A, B, C, D with B and D
        // dying becomes A, C, B, D, and D is then deleted before B.
        auto keep = std::stable_partition(objects.begin(), objects.end(),
                                          [&](const auto& p) { return dying.count(p.get()) == 0; });
        for (auto it = keep; it != objects.end(); ++it)
            doomed.push_back(std::move(*it));
        objects.erase(keep, objects.end());
    }
    // Later-created objects first (children are usually created after their parents).
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        it->reset();
}

void Engine::NotifyApplicationPause(bool paused) {
    // Gathers handles before calling anything, since a callback may destroy components or change
    // the hierarchy. Whether a component is active is decided here, so one disabled by an earlier
    // callback is still told.
    std::vector<Handle<Component>> targets;
    detail::VisitLoadedObjects(false, [&](GameObject& o) {
        for (const auto& c : o.Components())
            if (c->IsActiveAndEnabled())
                targets.push_back(c->GetHandle());
        return false;
    });
    for (const auto& h : targets)
        if (Component* c = h.Get())
            c->OnApplicationPause(paused);
}

void Engine::NotifyApplicationQuit() {
    // Gathered first for the same reason as in NotifyApplicationPause; components destroyed by an
    // earlier callback no longer resolve and are skipped.
    std::vector<Handle<Component>> targets;
    detail::VisitLoadedObjects(false, [&](GameObject& o) {
        for (const auto& c : o.Components())
            if (c->IsActiveAndEnabled())
                targets.push_back(c->GetHandle());
        return false;
    });
    for (const auto& h : targets)
        if (Component* c = h.Get())
            c->OnApplicationQuit();
}

} // namespace engine
