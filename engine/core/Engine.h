#pragma once
// The frame loop. One Engine is current at a time (Engine::Current()); constructing one makes it
// current, destroying it restores the one before. Tests create one on the stack.
//
// Order of one Frame(dt):
//   subsystems' OnFrameBegin, then work posted from other threads
//   Start for components not started yet
//   fixed steps, as many 0.02 s steps as game time asks; each: FixedUpdate, routines waiting for the
//     fixed step, subsystems' OnFixedStep
//   Start for components not started yet, then Update
//   routines resumed after update (next frame, seconds, wait until/while)
//   LateUpdate, subsystems' OnRender, end-of-frame routines, subsystems' OnFrameEnd
//   deferred destruction, then scene loads asked for during the frame

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Subsystem;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current(); // aborts when there is none: check HasCurrent() where that can happen
    static bool HasCurrent();

    SceneManager& Scenes() { return scenes_; }
    Time& GetTime() { return time_; }
    Routines& GetRoutines() { return routines_; }
    Resources& GetResources() { return resources_; }

    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);

    void Frame(double deltaSeconds); // ignored (with a warning) when called from inside a frame
    bool InFrame() const { return frameDepth_ > 0; }

    // The frame rate the game asks for (<= 0: as fast as possible); the realtime driver honours it.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int TargetFrameRate() const { return targetFrameRate_; }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Broadcast to every component of the loaded scenes and kept objects.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // Thread-safe: runs the work on the main thread at the start of the next frame.
    void Post(std::function<void()> work);

    // Destruction requests (see Destroy()); carried out at the end of the frame.
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    // Carries out pending destruction now. Only safe outside a frame (tests, tools).
    void FlushDestroyed();
    std::size_t ComponentCount() const { return components_.size(); }

private:
    friend class GameObject;
    friend class SceneManager;

    void RegisterComponent(Component& component);
    template <class F> void ForEachComponent(F&& f);
    template <class F> void ForEachSubsystem(F&& f);
    void RunStarts();
    void RunPosted();
    void ProcessDestruction();
    void DestroyObjectsNow(std::vector<GameObject*> roots);
    void DestroyComponentNow(Component& component);

    Engine* previous_ = nullptr;
    Time time_;
    Resources resources_;
    Routines routines_{time_};
    SceneManager scenes_{*this};
    std::vector<Subsystem*> subsystems_;
    std::vector<Subsystem*> subsystemSnapshot_; // ForEachSubsystem's kept buffer
    std::vector<ObjectId> components_;          // every component, in the order added
    std::vector<ObjectId> destroyObjects_;
    std::vector<ObjectId> destroyComponents_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    int frameDepth_ = 0;
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
};

} // namespace engine
