/*
 * Passes control between coroutines that await each other and hands their waits to the scheduler.
 * A nested routine is started by its parent's co_await and resumes the parent when it finishes.
 * The free functions at the end forward to the current engine's Routines and do nothing when there
 * is no engine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"

#include <exception>

namespace engine {

// Returning the parent's handle resumes it without growing the call stack. An outermost routine
// has no continuation, so control goes back to whoever resumed it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType h) noexcept {
    if (std::coroutine_handle<> next = h.promise().continuation)
        return next;
    return std::noop_coroutine();
}

// Rethrows only to read the exception. The routine then ends as usual, so a parent awaiting it
// carries on.
void Routine::promise_type::unhandled_exception() const noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("core", "routine ended by an exception: {}", e.what());
    } catch (...) {
        log::Error("core", "routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(HandleType parent) noexcept {
    child.promise().continuation = parent;
    // With the parent's id and scheduler, a wait inside the child is registered under the
    // outermost routine. This must be set before the child runs.
    child.promise().routineId = parent.promise().routineId;
    child.promise().scheduler = parent.promise().scheduler;
    return child;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

namespace detail {
void SuspendRoutine(Routine::HandleType h, WaitRequest request) {
    Routine::promise_type& p = h.promise();
    if (p.scheduler != nullptr)
        p.scheduler->Suspend(p.routineId, h, std::move(request));
}
} // namespace detail

void RoutineHandle::Stop() const {
    if (id_ != 0 && Engine::HasCurrent())
        Engine::Current().GetRoutines().Stop(*this);
}

bool RoutineHandle::IsRunning() const {
    return id_ != 0 && Engine::HasCurrent() && Engine::Current().GetRoutines().IsRunning(*this);
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    // Without an engine the routine is destroyed unrun, since its body does not begin until it is
    // first resumed.
    if (!Engine::HasCurrent())
        return {};
    return Engine::Current().GetRoutines().Start(std::move(routine), &owner);
}

RoutineHandle StartRoutine(Routine routine) {
    if (!Engine::HasCurrent())
        return {};
    return Engine::Current().GetRoutines().Start(std::move(routine), nullptr);
}

void StopRoutine(RoutineHandle handle) {
    handle.Stop();
}

void StopAllRoutines(const Component& owner) {
    if (Engine::HasCurrent())
        Engine::Current().GetRoutines().StopAll(owner);
}

} // namespace engine
