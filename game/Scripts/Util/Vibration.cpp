/*
 * Plays single pulses and patterns through one shared vibration service. A pattern needs repeated
 * updates, so a routine, the pump, advances it once a frame until it ends. Each new vibration,
 * Cancel and a change of service stops the pump first, so at most one pattern is being advanced.
 */
#include "game/Scripts/Util/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <chrono>

namespace game {
namespace {

std::unique_ptr<engine::VibrationService>& Slot() {
    static std::unique_ptr<engine::VibrationService> service;
    return service;
}

engine::RoutineHandle& Pump() {
    static engine::RoutineHandle pump;
    return pump;
}

// The running engine's clock (virtual under the headless driver), the steady clock otherwise.
double Now() {
    // Start times and updates both come from this function, so a pattern is measured on one clock
    // as long as the engine keeps running.
    if (engine::Engine::HasCurrent())
        return engine::Time::Get().RealtimeSinceStartup();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

engine::Routine AdvancePattern() {
    // The service is fetched anew on each pass rather than kept across the wait, since UseService
    // can replace it.
    while (Vibration::Service().PlayingPattern()) {
        co_await engine::NextFrame();
        Vibration::Service().Update(Now());
    }
}

void StopPump() {
    Pump().Stop();
    Pump() = {};
}

} // namespace

engine::VibrationService& Vibration::Service() {
    auto& service = Slot();
    if (!service)
        service = engine::VibrationService::CreateDefault();
    return *service;
}

void Vibration::UseService(std::unique_ptr<engine::VibrationService> service) {
    StopPump();
    // A null argument still fills the slot, because an empty slot would make Service() create the
    // default one.
    Slot() = service ? std::move(service) : std::make_unique<engine::VibrationService>(nullptr);
}

void Vibration::VibratePop() {
    Vibrate(15);
}

void Vibration::VibratePeek() {
    Vibrate(25);
}

void Vibration::VibrateNope() {
    Vibrate({0, 5, 5, 5}, -1);
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    StopPump();
    Service().Vibrate(milliseconds, Now());
}

void Vibration::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    StopPump();
    Service().Vibrate(pattern, repeat, Now());
    // Without a running engine no pump starts, and nothing here advances the pattern.
    if (Service().PlayingPattern() && engine::Engine::HasCurrent())
        Pump() = engine::StartRoutine(AdvancePattern());
}

void Vibration::Cancel() {
    StopPump();
    Service().Cancel();
}

bool Vibration::HasVibrator() {
    return Service().HasVibrator();
}

} // namespace game
