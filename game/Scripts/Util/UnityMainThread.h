#pragma once
// The main-thread work queue: any thread hands parameterless actions to the main thread, which
// runs them in enqueue order in its next frame.
//
//   UnityMainThread::Instance();                    // once, on the main thread, at start-up
//   UnityMainThread::Enqueue([] { ... });           // from any thread
//
// Actions enqueued while the queue drains run in the same frame, up to kMaxActionsPerFrame; the
// rest wait for the next frame (with one warning), so an action that keeps re-enqueuing itself
// cannot hold a frame forever. An action that throws is logged and the drain goes on.

#include "game/Scripts/Util/Color.h"
#include "game/Scripts/Util/Singleton.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace game {

class UnityMainThread : public Singleton<UnityMainThread> {
public:
    using Action = std::function<void()>;
    static constexpr std::size_t kMaxActionsPerFrame = 10000;

    static inline bool isDebug = false;
    static inline Color debugColor = Color::Yellow();
    static inline int debugPrio = 0;

    ~UnityMainThread() override;

    // Appends the action (dropped before Initialize). Any thread.
    void EnqueueTask(Action action);
    // Enqueues on the dispatcher when it exists, drops the action otherwise. Any thread.
    static void Enqueue(Action action);
    // Actions waiting right now. Any thread.
    std::size_t Count() const;

    // Runs the waiting actions (what every frame does); returns how many ran.
    std::size_t Drain();

protected:
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Queue {
        std::mutex mutex;
        std::deque<Action> actions;
    };
    static bool TakeOldest(Queue& queue, Action& out);
    void Detach();

    // The queue that Enqueue reaches from any thread; the scene object itself is main-thread only.
    static inline std::mutex activeMutex_;
    static inline std::shared_ptr<Queue> active_;

    std::shared_ptr<Queue> _queue;
    bool capWarned_ = false;
};

} // namespace game
