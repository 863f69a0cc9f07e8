/*
 * Carries actions from other threads to the frame update through a queue guarded by a mutex.
 * Initialize creates the queue and publishes it in active_, where Enqueue finds it without
 * touching the scene object; Update drains it, and Detach withdraws it when the object goes away.
 */
#include "game/Scripts/Util/UnityMainThread.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Util/Log.h"

#include <exception>
#include <utility>

namespace game {
UnityMainThread::~UnityMainThread() {
    Detach();
}

void UnityMainThread::Initialize() {
    DontDestroyOnLoad(GetGameObject());
    _queue = std::make_shared<Queue>();
    {
        std::lock_guard lock(activeMutex_);
        active_ = _queue;
    }
    if (Log::On(isDebug))
        Log::D("Invoke Count:0", debugColor);
}

void UnityMainThread::OnDestroy() {
    Detach();
}

// Clears active_ only while it still points to this object's queue, so a queue published by
// another instance stays. A second call changes nothing, which lets both OnDestroy and the
// destructor call it.
void UnityMainThread::Detach() {
    std::lock_guard lock(activeMutex_);
    if (_queue && active_ == _queue)
        active_.reset();
}

void UnityMainThread::EnqueueTask(Action action) {
    if (!_queue || !action)
        return;
    std::size_t count = 0;
    {
        std::lock_guard lock(_queue->mutex);
        _queue->actions.push_back(std::move(action));
        count = _queue->actions.size();
    }
    if (Log::On(isDebug) && Log::PrioAllowed(debugPrio, 3))
        Log::D(fmt::format("Invoke Count:{}", count), debugColor);
}

void UnityMainThread::Enqueue(Action action) {
    if (!action)
        return;
    std::shared_ptr<Queue> queue; // keeps the queue alive while this thread pushes
    {
        // The pointer is copied under activeMutex_ and that lock is released before the queue's
        // own is taken, so the two are never held together here.
        std::lock_guard lock(activeMutex_);
        queue = active_;
    }
    if (!queue)
        return;
    std::lock_guard lock(queue->mutex);
    queue->actions.push_back(std::move(action));
}

std::size_t UnityMainThread::Count() const {
    if (!_queue)
        return 0;
    std::lock_guard lock(_queue->mutex);
    return _queue->actions.size();
}

// Only the removal is locked. The action runs later without the lock, so it can enqueue more work
// without deadlocking.
bool UnityMainThread::TakeOldest(Queue& queue, Action& out) {
    std::lock_guard lock(queue.mutex);
    if (queue.actions.empty())
        return false;
    out = std::move(queue.actions.front());
    queue.actions.pop_front();
    return true;
}

std::size_t UnityMainThread::Drain() {
    if (!_queue)
        return 0;
    // Held by the drain: an action that destroys this object does not pull the queue away.
    const std::shared_ptr<Queue> queue = _queue;
    std::size_t ran = 0;
    Action action;
    while (ran < kMaxActionsPerFrame && TakeOldest(*queue, action)) {
        ++ran;
        if (Log::On(isDebug))
            Log::D(fmt::format("Invoke Count:{}", Count()), debugColor);
        try {
            action();
        } catch (const std::exception& e) {
            engine::log::Error("game", "main-thread action failed: {}", e.what());
        } catch (...) {
            engine::log::Error("game", "main-thread action failed with an unknown error");
        }
        // Releases whatever the action captured before the next one is taken.
        action = nullptr;
    }
    // With 10001 waiting actions, 10000 run and one warning is logged; the next frame runs the
    // last one and clears capWarned_, so a later overload warns again.
    if (ran == kMaxActionsPerFrame && Count() > 0) {
        if (!capWarned_)
            engine::log::Warning("game", "main-thread queue ran {} actions this frame; {} wait for the next",
                                 kMaxActionsPerFrame, Count());
        capWarned_ = true;
    } else {
        capWarned_ = false;
    }
    return ran;
}

void UnityMainThread::Update() {
    Drain();
}

} // namespace game
