#pragma once
// Hooks input into the engine's frame: at the start of every frame it asks its source for the
// frame's events and builds the InputState that scripts read for the rest of the frame (through
// Input:: or InputSubsystem::Current()).
//
//   InputSubsystem input(std::make_unique<SdlInputSource>());
//   input.Attach(engine);   // detached again when destroyed
//
// A quit request (closing the window) also asks the engine to quit, unless turned off.
// The most recently made live InputSubsystem is the current one.

#include "engine/core/Subsystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;

class InputSubsystem : public Subsystem {
public:
    explicit InputSubsystem(std::unique_ptr<InputSource> source);
    ~InputSubsystem() override;
    InputSubsystem(const InputSubsystem&) = delete;
    InputSubsystem& operator=(const InputSubsystem&) = delete;

    // The current one, or null.
    static InputSubsystem* Current();

    void Attach(Engine& engine);
    void Detach();

    void OnFrameBegin() override;
    // One frame's worth of input, for drivers that run without an engine (tools, tests).
    void Update(const InputFrame& frame);

    const InputState& State() const { return state_; }
    InputState& MutableState() { return state_; }
    InputSource& Source() { return *source_; }
    // Replaces the source (say, a script taking over from the keyboard); null means no input.
    void SetSource(std::unique_ptr<InputSource> source);

    void SetTextInputEnabled(bool enabled) {
        textInput_ = enabled;
        source_->SetTextInputEnabled(enabled);
    }
    // Text is being typed into a field (its keys are text, not play).
    bool TextInputEnabled() const { return textInput_; }
    void SetCursorLocked(bool locked) { source_->SetCursorLocked(locked); }
    bool Rumble(float low, float high, std::uint32_t milliseconds) {
        return source_->Rumble(low, high, milliseconds);
    }
    void SetQuitsEngine(bool quits) { quitsEngine_ = quits; }

private:
    std::unique_ptr<InputSource> source_;
    InputState state_;
    std::vector<InputEvent> events_;
    Engine* engine_ = nullptr;
    InputSubsystem* previous_ = nullptr;
    bool quitsEngine_ = true;
    bool textInput_ = false;
};

} // namespace engine
