/*
 * Keeps one process-wide record of the last input kind seen and answers questions from it. Last
 * first calls Refresh, which passes the engine's current input to Observe at most once per frame
 * number; Observe sorts it into a kind and stores it. A frame without input leaves the stored kind
 * alone, and the device default applies only while nothing is stored.
 */
#include "game/characters/InputMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSubsystem.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace game {
namespace {

struct ModeState {
    std::optional<InputKind> seen;
    // Overrides the input source's answer while set; Reset leaves it in place.
    std::optional<bool> touchScreen;
    // Frame number of the last Refresh; -1 lets the next Refresh read its frame.
    std::int64_t refreshedFrame = -1;
};

ModeState& State() {
    static ModeState state;
    return state;
}

// Buttons count only in the frame they go down, but a stick or trigger held past the dead zone
// counts in every frame.
bool PadUsed(const engine::InputState& input) {
    for (std::size_t i = 0; i < engine::kGamepadButtonCount; ++i)
        if (input.GetGamepadButtonDown(static_cast<engine::GamepadButton>(i)))
            return true;
    for (std::size_t i = 0; i < engine::kGamepadAxisCount; ++i)
        if (std::abs(input.GetGamepadAxis(static_cast<engine::GamepadAxis>(i))) > InputMode::kPadDeadZone)
            return true;
    return false;
}

bool MouseOrKeysUsed(const engine::InputState& input) {
    // Keys typed into a text field are the phone's screen keyboard as much as a desk's.
    const engine::InputSubsystem* subsystem = engine::InputSubsystem::Current();
    const bool typing = subsystem != nullptr && subsystem->TextInputEnabled();
    if ((input.AnyKeyDown() && !typing) || input.MouseWheel() != glm::vec2(0.0f))
        return true;
    for (std::size_t i = 0; i < engine::kMouseButtonCount; ++i)
        if (input.GetMouseButtonDown(static_cast<engine::MouseButton>(i)))
            return true;
    // Compares the length of the whole motion: (1, 1) is about 1.41 pixels and is ignored, (2, 0)
    // counts.
    return glm::length(input.MouseDelta()) >= InputMode::kMouseMotionPixels;
}

bool FingerDown(const engine::InputState& input) {
    // The mouse reports pointer events too, so its id is skipped; only the moment a finger lands
    // counts.
    for (const engine::PointerEvent& event : input.PointerEvents())
        if (event.id != engine::kMousePointerId && event.phase == engine::PointerPhase::Down)
            return true;
    return false;
}

} // namespace

std::string_view InputKindName(InputKind kind) {
    switch (kind) {
    case InputKind::Touch:
        return "touch";
    case InputKind::MouseKeyboard:
        return "mouse and keyboard";
    case InputKind::Gamepad:
        return "gamepad";
    }
    return "?";
}

bool InputMode::HasTouchScreen() {
    if (State().touchScreen)
        return *State().touchScreen;
    engine::InputSubsystem* input = engine::InputSubsystem::Current();
    return input != nullptr && input->Source().HasTouchScreen();
}

void InputMode::SetTouchScreen(std::optional<bool> present) {
    State().touchScreen = present;
}

InputKind InputMode::Last() {
    Refresh();
    if (State().seen)
        return *State().seen;
    return HasTouchScreen() ? InputKind::Touch : InputKind::MouseKeyboard;
}

void InputMode::Refresh() {
    // Without an input subsystem or an engine there is nothing to read, and the stored kind stays
    // as it is.
    if (engine::InputSubsystem::Current() == nullptr || !engine::Engine::HasCurrent())
        return;
    const std::int64_t frame = engine::Time::Get().FrameCount();
    if (State().refreshedFrame == frame)
        return;
    // Marked before observing, so later calls in this frame return early.
    State().refreshedFrame = frame;
    Observe(engine::Input::State());
}

std::optional<InputKind> InputMode::Observe(const engine::InputState& input) {
    // A finger wins over the rest of a frame: a phone's keyboard or a mouse made up from it
    // must not hide the controls the finger is using.
    std::optional<InputKind> kind;
    if (FingerDown(input))
        kind = InputKind::Touch;
    else if (PadUsed(input))
        kind = InputKind::Gamepad;
    else if (MouseOrKeysUsed(input))
        kind = InputKind::MouseKeyboard;
    if (kind)
        State().seen = kind;
    return kind;
}

void InputMode::Set(InputKind kind) {
    State().seen = kind;
}

void InputMode::Reset() {
    State().seen.reset();
    // Lets a Last in the same frame read that frame's input again.
    State().refreshedFrame = -1;
}

} // namespace game
