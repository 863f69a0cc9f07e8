#pragma once
// The current Engine's scheduler of routines (see Routine.h). The engine calls the Resume*
// methods at their places in the frame.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class Time;

class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAll(const Component& owner);
    void StopAll();
    std::size_t Count() const { return entries_.size(); }

    void ResumeFixedStep();
    void ResumeAfterUpdate();
    void ResumeEndOfFrame();

    void Suspend(std::uint64_t id, Routine::HandleType leaf, WaitRequest request);

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::HandleType root;
        std::coroutine_handle<> leaf;
        ObjectId owner;
        bool hasOwner = false;
        WaitRequest wait;
        double wakeTime = 0.0;
        std::int64_t frame = 0;     // frame in which the wait began
        std::int64_t fixedStep = 0; // fixed step count when the wait began
        bool running = false;
        bool stopRequested = false;
    };
    template <class Due> void ResumeWhere(Due&& due);
    void Run(Entry& entry);
    void Erase(std::uint64_t id);

    const Time& time_;
    std::map<std::uint64_t, std::unique_ptr<Entry>> entries_; // ordered by start
};

} // namespace engine
