#pragma once
// Frame-driven routines as C++20 coroutines:
//
//   engine::Routine Blink(Light& light) {
//       for (int i = 0; i < 3; ++i) {
//           light.SetOn(!light.IsOn());
//           co_await engine::WaitForSeconds(0.5);
//       }
//       co_await Fade(light);   // a nested routine runs to its end first
//   }
//   engine::RoutineHandle h = engine::StartRoutine(*this, Blink(light));
//
// A routine runs at once up to its first co_await. Where it resumes within the frame:
//   FixedStep()                after the FixedUpdate calls of the next fixed step
//   NextFrame()                next frame, after Update
//   WaitForSeconds(s)          after Update of the first later frame whose game time reached it
//   WaitForSecondsRealtime(s)  the same on unscaled time
//   WaitUntil(p) / WaitWhile(p) after Update, checked from the next frame on
//   EndOfFrame()               after rendering of this frame (next frame's when already there)
// A routine with an owner stops when the owner is disabled, deactivated or destroyed. Stopping
// destroys the coroutine frames, nested ones included.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class Routines;

class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(HandleType h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() noexcept { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        std::coroutine_handle<> continuation; // the routine awaiting this one, if nested
        std::uint64_t routineId = 0;          // scheduler entry of the outermost routine
        Routines* scheduler = nullptr;
    };

    struct NestedAwaiter {
        HandleType child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(HandleType parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    HandleType Release() noexcept {
        HandleType h = handle_;
        handle_ = nullptr;
        return h;
    }

    NestedAwaiter operator co_await() && noexcept { return {handle_}; }
    NestedAwaiter operator co_await() & noexcept { return {handle_}; }

private:
    explicit Routine(HandleType h) : handle_(h) {}
    HandleType handle_;
};

enum class WaitKind { None, FixedStep, NextFrame, Seconds, SecondsRealtime, Until, While, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> predicate;
};

namespace detail {
void SuspendRoutine(Routine::HandleType h, WaitRequest request);
}

template <WaitKind K> struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const { detail::SuspendRoutine(h, {K, 0.0, {}}); }
    void await_resume() const noexcept {}
};
using NextFrame = SimpleWait<WaitKind::NextFrame>;
using EndOfFrame = SimpleWait<WaitKind::EndOfFrame>;
using FixedStep = SimpleWait<WaitKind::FixedStep>;

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        detail::SuspendRoutine(h, {WaitKind::Seconds, seconds, {}});
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        detail::SuspendRoutine(h, {WaitKind::SecondsRealtime, seconds, {}});
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) {
        detail::SuspendRoutine(h, {WaitKind::Until, 0.0, std::move(predicate)});
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) {
        detail::SuspendRoutine(h, {WaitKind::While, 0.0, std::move(predicate)});
    }
    void await_resume() const noexcept {}
};

// Names one started routine; copies name the same one. An empty handle names none.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    void Stop() const;
    bool IsRunning() const;
    std::uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t id_ = 0;
};

// Started on the current Engine. Starting on an owner that is not active and enabled is refused
// (warning, empty handle), as the routine could never run.
RoutineHandle StartRoutine(Component& owner, Routine routine);
RoutineHandle StartRoutine(Routine routine); // no owner: runs until it ends or is stopped
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(const Component& owner);

} // namespace engine
