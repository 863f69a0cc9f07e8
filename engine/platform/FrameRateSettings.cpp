/*
 * Keeps one process-wide state of requested values and the functions that apply them. The setters
 * store first and then call the bound function, if there is one; the binders replay a value stored
 * earlier, so either order of calls works.
 */
#include "engine/platform/FrameRateSettings.h"

#include <utility>

namespace engine {
namespace {

// An empty optional means nothing was asked for, which differs from a stored 0 (no cap).
struct State {
    std::optional<int> targetFrameRate;
    std::optional<bool> vSync;
    std::function<void(int)> applyRate;
    std::function<void(bool)> applyVSync;
};

State& Settings() {
    static State state;
    return state;
}

} // namespace

void FrameRateSettings::SetTargetFrameRate(int framesPerSecond) {
    State& s = Settings();
    s.targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0;
    if (s.applyRate)
        s.applyRate(*s.targetFrameRate);
}

std::optional<int> FrameRateSettings::TargetFrameRate() {
    return Settings().targetFrameRate;
}

void FrameRateSettings::SetVSync(bool on) {
    State& s = Settings();
    s.vSync = on;
    if (s.applyVSync)
        s.applyVSync(on);
}

std::optional<bool> FrameRateSettings::VSync() {
    return Settings().vSync;
}

void FrameRateSettings::BindTargetFrameRate(std::function<void(int)> apply) {
    State& s = Settings();
    s.applyRate = std::move(apply);
    if (s.applyRate && s.targetFrameRate)
        s.applyRate(*s.targetFrameRate);
}

void FrameRateSettings::BindVSync(std::function<void(bool)> apply) {
    State& s = Settings();
    s.applyVSync = std::move(apply);
    if (s.applyVSync && s.vSync)
        s.applyVSync(*s.vSync);
}

// Drops the bound functions without calling them, so whatever they last applied stays in force.
void FrameRateSettings::Reset() {
    Settings() = State{};
}

} // namespace engine
