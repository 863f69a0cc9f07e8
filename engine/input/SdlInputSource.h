#pragma once
// Input from SDL's event queue: keyboard (by physical key), mouse, touch fingers (placed in window
// pixels like the mouse), gamepads, typed text, quit and window events.
//
// The app initialises SDL (at least SDL_INIT_EVENTS; SDL_INIT_GAMECONTROLLER for gamepads) before
// polling. Gamepads are opened as SDL reports them plugged in and closed when pulled out. This source empties
// the queue every frame, so anything else that needs raw SDL events (a developer overlay) gets them through
// SetRawEventObserver.
// Mouse events that SDL makes up from touches, and touches made up from the mouse, are dropped:
// each finger or mouse reaches the game once.

#include "engine/input/InputSource.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <unordered_map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlInputSource : public InputSource {
public:
    SdlInputSource() = default;
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Poll(const InputFrame& frame, std::vector<InputEvent>& out) override;
    void SetTextInputEnabled(bool enabled) override;
    void SetCursorLocked(bool locked) override;
    bool Rumble(float low, float high, std::uint32_t milliseconds) override;
    // SDL knows a touch device (it learns them once its video part is up).
    bool HasTouchScreen() const override;

    // The window's size: used to place touches whose event names no live window, and reported to
    // the state at the next poll. It is learnt by itself from the window being shown, from resize
    // events, or from the GL window at the first poll; this is for windows made some other way.
    void SetWindowSize(glm::ivec2 size);
    void SetRawEventObserver(std::function<void(const SDL_Event&)> observer) {
        observer_ = std::move(observer);
    }

    // One SDL event in the engine's terms; nothing for events the game does not use.
    std::optional<InputEvent> Convert(const SDL_Event& event);

private:
    glm::vec2 TouchToPixels(unsigned int windowId, float x, float y) const;

    std::optional<InputEvent> OnGamepadAdded(int deviceIndex);
    std::optional<InputEvent> OnGamepadRemoved(std::int32_t instanceId);

    std::unordered_map<std::int32_t, _SDL_GameController*> gamepads_; // by joystick instance id
    glm::ivec2 windowSize_{0};
    bool reportSize_ = false;
    std::function<void(const SDL_Event&)> observer_;
    bool warnedUninitialised_ = false;
};

} // namespace engine
