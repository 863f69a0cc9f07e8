/*
 * Runs coroutines piece by piece over the frames. Start runs a routine up to its first wait,
 * Suspend records that wait in the routine's Entry, and the Resume* passes pick the entries whose
 * wait is due. Run does each resume and erases the entry once the routine finishes, is stopped or
 * suspends without a wait. Code inside a routine may start or stop others, so a pass walks a
 * snapshot of ids and looks each one up again in entries_.
 */
#include "engine/core/Routines.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <vector>

namespace engine {
namespace {
// Ids start at 1 and only rise, which keeps the map in start order.
std::uint64_t NextRoutineId() {
    static std::uint64_t counter = 0;
    return ++counter;
}
} // namespace

Routines::~Routines() {
    StopAll();
}

RoutineHandle Routines::Start(Routine routine, Component* owner) {
    if (!routine.Valid() || routine.Done())
        return {};
    if (owner != nullptr && !owner->IsActiveAndEnabled()) {
        log::Warning("core", "routine not started: its owner is not active and enabled");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = NextRoutineId();
    entry->root = routine.Release();
    entry->leaf = entry->root;
    entry->root.promise().routineId = entry->id;
    entry->root.promise().scheduler = this;
    if (owner != nullptr) {
        entry->owner = owner->Id();
        entry->hasOwner = true;
    }
    Entry& ref = *entry;
    const std::uint64_t id = entry->id;
    // The entry must be in the map before Run, because Suspend finds it by id. Run may erase the
    // entry, hence the copied id for the handle.
    entries_.emplace(id, std::move(entry));
    Run(ref);
    return RoutineHandle(id);
}

void Routines::Run(Entry& entry) {
    entry.running = true;
    entry.wait = {};
    std::coroutine_handle<> leaf = entry.leaf;
    leaf.resume();
    entry.running = false;
    // A routine that suspended without a wait matches no Resume* pass and could never continue, so
    // it ends here too.
    if (entry.root.done() || entry.stopRequested || entry.wait.kind == WaitKind::None)
        Erase(entry.id);
}

void Routines::Erase(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    // Taking the entry out of the map first means a destructor that stops this same routine finds
    // nothing, so the frame is not destroyed twice.
    std::unique_ptr<Entry> entry = std::move(it->second);
    entries_.erase(it);
    // Destroying the frames runs destructors of the routine's locals; the entry is gone by then.
    if (entry->root)
        entry->root.destroy();
}

void Routines::Suspend(std::uint64_t id, Routine::HandleType leaf, WaitRequest request) {
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    Entry& e = *it->second;
    e.leaf = leaf;
    e.wait = std::move(request);
    e.frame = time_.FrameCount();
    e.fixedStep = time_.FixedStepCount();
    if (e.wait.kind == WaitKind::Seconds)
        e.wakeTime = time_.CurrentTime() + e.wait.seconds;
    else if (e.wait.kind == WaitKind::SecondsRealtime)
        e.wakeTime = time_.UnscaledTime() + e.wait.seconds;
}

void Routines::Stop(RoutineHandle handle) {
    auto it = entries_.find(handle.Id());
    if (it == entries_.end())
        return;
    // A coroutine frame may be destroyed only while suspended, so a running routine is just
    // flagged and Run erases it after resume returns.
    if (it->second->running)
        it->second->stopRequested = true; // takes effect when it next suspends
    else
        Erase(handle.Id());
}

bool Routines::IsRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.Id());
    return it != entries_.end() && !it->second->stopRequested;
}

void Routines::StopAll(const Component& owner) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, e] : entries_)
        if (e->hasOwner && e->owner == owner.Id())
            ids.push_back(id);
    for (std::uint64_t id : ids)
        Stop(RoutineHandle(id));
}

void Routines::StopAll() {
    // Stopping may start or stop others from destructors; loop until quiet.
    for (int round = 0; round < 8 && !entries_.empty(); ++round) {
        std::vector<std::uint64_t> ids;
        for (const auto& [id, e] : entries_)
            ids.push_back(id);
        for (std::uint64_t id : ids)
            Stop(RoutineHandle(id));
    }
}

template <class Due> void Routines::ResumeWhere(Due&& due) {
    std::vector<std::uint64_t> ids;
    ids.reserve(entries_.size());
    for (const auto& [id, e] : entries_)
        ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = entries_.find(id);
        if (it == entries_.end())
            continue;
        Entry& e = *it->second;
        if (e.running || e.stopRequested)
            continue;
        if (e.hasOwner) {
            auto* owner = static_cast<Component*>(Object::Lookup(e.owner));
            // A routine whose owner is gone or inactive is ended, not paused, even when its wait
            // is not yet due.
            if (owner == nullptr || !owner->IsActiveAndEnabled()) {
                Erase(id);
                continue;
            }
        }
        if (due(e))
            Run(e);
    }
}

void Routines::ResumeFixedStep() {
    const std::int64_t step = time_.FixedStepCount();
    ResumeWhere([step](const Entry& e) { return e.wait.kind == WaitKind::FixedStep && e.fixedStep < step; });
}

void Routines::ResumeAfterUpdate() {
    const std::int64_t frame = time_.FrameCount();
    const double now = time_.CurrentTime();
    const double unscaled = time_.UnscaledTime();
    ResumeWhere([&](const Entry& e) {
        // A wait begun in frame 10 is first tested in frame 11, so even a wait of 0 seconds lasts
        // until the next frame.
        if (e.frame >= frame)
            return false;
        switch (e.wait.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
            // still ends a one-second wait begun at 0.
            return now + 1e-9 >= e.wakeTime;
        case WaitKind::SecondsRealtime:
            return unscaled + 1e-9 >= e.wakeTime;
        case WaitKind::Until:
            // An empty predicate ends the wait, here and for While.
            return !e.wait.predicate || e.wait.predicate();
        case WaitKind::While:
            return !e.wait.predicate || !e.wait.predicate();
        default:
            return false;
        }
    });
}

// No frame number is compared, so a wait begun earlier in a frame ends at that same frame's end.
void Routines::ResumeEndOfFrame() {
    // Waits begun during this phase are not in its snapshot, so they go to the next frame's end.
    ResumeWhere([](const Entry& e) { return e.wait.kind == WaitKind::EndOfFrame; });
}

} // namespace engine
