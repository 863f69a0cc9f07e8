/*
 * Builds each timed action as a coroutine and starts it on the single CoroutineActions object. The
 * public starters only choose a coroutine and pass it to Run, which finds or makes the owner
 * through Get and returns an empty handle when the action cannot start. The coroutines take their
 * arguments by value because they outlive the call that started them. Empty functions are
 * tolerated: an empty action is skipped and an empty condition counts as false.
 */
#include "game/Scripts/Util/CoroutineActions.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <utility>

namespace game {
namespace {

engine::Routine Delayed(float delay, CoroutineActions::Action action) {
    co_await engine::WaitForSeconds(delay);
    if (action)
        action();
}

engine::Routine WhileTrue(CoroutineActions::Condition condition, CoroutineActions::Action action,
                          CoroutineActions::Action endAction) {
    // Tested before the first action, so a condition that is false from the start runs endAction
    // alone.
    while (condition && condition()) {
        if (action)
            action();
        co_await engine::EndOfFrame();
    }
    if (endAction)
        endAction();
}

engine::Routine UntilTrue(CoroutineActions::Condition condition, CoroutineActions::Action action) {
    // An empty condition never holds, so the routine then waits until it is stopped or its owner
    // goes away.
    while (!(condition && condition()))
        co_await engine::EndOfFrame();
    if (action)
        action();
}

engine::Routine Endless(CoroutineActions::Condition condition, CoroutineActions::Action action) {
    for (;;) {
        // The wait comes first, so unlike the two loops above this one does not test its condition
        // at once.
        co_await engine::EndOfFrame();
        if (condition && condition() && action)
            action();
    }
}

engine::Routine Animate(std::function<void(float)> action, float from, float to, float delayBefore,
                        float time, bool isInstaSet) {
    if (!action)
        co_return;
    // Without this call the target keeps its old value during the delay, and the loop below is the
    // first to set from.
    if (isInstaSet)
        action(from);
    co_await engine::WaitForSeconds(delayBefore);
    float timer = 0.0f;
    float fraction = 0.0f;
    // From 0 to 10 over 1 second with frames of 0.4 seconds, the calls get 0, 4 and 8; the timer
    // then stands at 1.2, the loop ends and the last call gives 10. A time of zero or less skips
    // the loop, and with it the division, and goes straight to the final value.
    while (timer < time) {
        action(from + fraction * (to - from));
        timer += engine::Time::Get().DeltaTime();
        fraction = timer / time;
        co_await engine::EndOfFrame();
    }
    action(to);
}

} // namespace

CoroutineActions* CoroutineActions::Get() {
    if (CoroutineActions* existing = Instance())
        return existing;
    if (!engine::Engine::HasCurrent())
        return nullptr;
    engine::log::Info("game", "no CoroutineActions in the scene; making one");
    auto object = engine::CreateGameObject("CoroutineActions");
    // Kept across scene loads, because destroying the owner would end the actions it runs.
    engine::DontDestroyOnLoad(*object);
    CoroutineActions& actions = object->AddComponent<CoroutineActions>();
    // Recorded as the instance, so that the next Get() finds this object instead of making
    // another.
    SetInstance(&actions);
    return &actions;
}

engine::RoutineHandle CoroutineActions::Run(engine::Routine routine) {
    CoroutineActions* owner = Get();
    if (owner == nullptr) {
        engine::log::Warning("game", "timed action dropped: no engine is running");
        return {};
    }
    // The action is dropped, not postponed: enabling the object later does not bring it back.
    if (!owner->IsActiveAndEnabled()) {
        engine::log::Warning("game", "timed action dropped: CoroutineActions is inactive");
        return {};
    }
    return engine::StartRoutine(*owner, std::move(routine));
}

engine::RoutineHandle CoroutineActions::ExecuteAction(float delay, Action action) {
    return Run(Delayed(delay, std::move(action)));
}

engine::RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(Condition condition, Action action) {
    return Run(WhileTrue(std::move(condition), std::move(action), {}));
}

engine::RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(Condition condition, Action action,
                                                                     Action endAction) {
    return Run(WhileTrue(std::move(condition), std::move(action), std::move(endAction)));
}

engine::RoutineHandle CoroutineActions::WaitForConditionAndDoAction(Condition condition, Action action) {
    return Run(UntilTrue(std::move(condition), std::move(action)));
}

engine::RoutineHandle CoroutineActions::OnValueChangeEndless(Condition condition, Action action) {
    return Run(Endless(std::move(condition), std::move(action)));
}

engine::RoutineHandle CoroutineActions::ChangeFloat(std::function<void(float)> action, float from, float to,
                                                    float delayBefore, float time, bool isInstaSet) {
    return Run(Animate(std::move(action), from, to, delayBefore, time, isInstaSet));
}

void CoroutineActions::Stop(engine::RoutineHandle handle) {
    if (handle)
        handle.Stop();
}

} // namespace game
