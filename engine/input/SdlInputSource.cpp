/*
 * Translates SDL's events into the engine's input events. Poll drains SDL's queue, shows each raw
 * event to the observer if one is set, and appends what Convert makes of it; events with no
 * counterpart are dropped. Convert also updates state: the open gamepads, and the window size that
 * scales touches when their window can't be looked up. SDL is not initialised here; the code only
 * checks that the subsystems it needs are up. Gamepads stay open until they are removed or the
 * source is destroyed.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {
namespace {

constexpr const char* kChannel = "input";

// Scancodes name physical positions, unlike SDL's keycodes, which follow the layout. Several may
// lead to one Key, but each scancode should appear once, as a later entry would overwrite an
// earlier one.
constexpr std::pair<SDL_Scancode, Key> kScancodes[] = {
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_B, Key::B},
    {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_H, Key::H},
    {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J},
    {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_N, Key::N},
    {SDL_SCANCODE_O, Key::O},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_T, Key::T},
    {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_V, Key::V},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_Y, Key::Y},
    {SDL_SCANCODE_Z, Key::Z},
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_1, Key::Digit1},
    {SDL_SCANCODE_2, Key::Digit2},
    {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4},
    {SDL_SCANCODE_5, Key::Digit5},
    {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7},
    {SDL_SCANCODE_8, Key::Digit8},
    {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_RETURN2, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_GRAVE, Key::BackQuote},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},
    {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
};

// Spreads the pairs into an array indexed by scancode on first use, so a lookup is one index
// instead of a search. Scancodes without a pair stay None, and Convert drops their events.
const std::array<Key, SDL_NUM_SCANCODES>& ScancodeTable() {
    static const auto table = [] {
        std::array<Key, SDL_NUM_SCANCODES> t{};
        t.fill(Key::None);
        for (const auto& [scancode, key] : kScancodes)
            t[static_cast<std::size_t>(scancode)] = key;
        return t;
    }();
    return table;
}

Key KeyOf(SDL_Scancode scancode) {
    const auto index = static_cast<std::size_t>(scancode);
    return index < SDL_NUM_SCANCODES ? ScancodeTable()[index] : Key::None;
}

// SDL counts left, middle, right from 1, while MouseButton has right before middle, so subtracting
// 1 would not do: SDL's 2 is the middle button, but MouseButton 1 is Right.
std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_X1:
        return MouseButton::Back;
    case SDL_BUTTON_X2:
        return MouseButton::Forward;
    default:
        return std::nullopt;
    }
}

// SDL names the face buttons by letter and the engine by their place on the pad, so A becomes
// South. Buttons with no case here are ignored.
std::optional<GamepadButton> PadButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

std::optional<GamepadAxis> PadAxisOf(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

glm::vec2 Vec(Sint32 x, Sint32 y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace

// gamepads_ holds one open reference per pad, given back here. The pointers belong to SDL, so the
// source has to go before SDL shuts down.
SdlInputSource::~SdlInputSource() {
    for (const auto& [id, pad] : gamepads_)
        SDL_GameControllerClose(pad);
}

// SDL sends a pad's button and axis events only once it is open. The reported count includes the
// new pad, so the first one gives 1.
std::optional<InputEvent> SdlInputSource::OnGamepadAdded(int deviceIndex) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return std::nullopt;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        log::Warning(kChannel, "cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
        return std::nullopt;
    }
    // The device index shifts as pads come and go. The instance id lasts while the pad is
    // connected, and the removal event carries it, so it is the map's key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (!gamepads_.emplace(id, pad).second) {
        SDL_GameControllerClose(pad); // already open: SDL hands out one reference per open
        return std::nullopt;
    }
    log::Info(kChannel, "gamepad connected: {}",
              SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
    return GamepadConnectionEvent{static_cast<int>(gamepads_.size())};
}

std::optional<InputEvent> SdlInputSource::OnGamepadRemoved(std::int32_t instanceId) {
    auto it = gamepads_.find(instanceId);
    if (it == gamepads_.end())
        return std::nullopt;
    SDL_GameControllerClose(it->second);
    gamepads_.erase(it);
    return GamepadConnectionEvent{static_cast<int>(gamepads_.size())};
}

bool SdlInputSource::Rumble(float low, float high, std::uint32_t milliseconds) {
    // Scales 0 to 1 onto SDL's 16-bit range: 0.5 gives 32767 and 2.0 is clamped to 65535. NaN and
    // infinities become 0, since clamp lets NaN through and converting it to an integer is
    // undefined.
    const auto strength = [](float s) {
        return static_cast<Uint16>(std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) * 65535.0f : 0.0f);
    };
    bool any = false;
    // The call stands left of ||, so each pad is driven even after one has succeeded; with the
    // operands swapped, the first success would skip the rest.
    for (const auto& [id, pad] : gamepads_)
        any = SDL_GameControllerRumble(pad, strength(low), strength(high), milliseconds) == 0 || any;
    return any;
}

bool SdlInputSource::HasTouchScreen() const {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0;
}

void SdlInputSource::Poll(const InputFrame& /*frame*/, std::vector<InputEvent>& out) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        if (!warnedUninitialised_)
            log::Warning(kChannel, "SDL events are not initialised; no input this run");
        warnedUninitialised_ = true;
        return;
    }
    if (windowSize_ == glm::ivec2(0) && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // SDL tells only of later size changes: learn the first size from the game's window.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        // With no current GL window, the one holding keyboard focus is used. If there is neither,
        // windowSize_ stays zero and the next Poll tries again.
        if (window == nullptr)
            window = SDL_GetKeyboardFocus();
        if (window != nullptr) {
            glm::ivec2 size{0};
            SDL_GetWindowSize(window, &size.x, &size.y);
            SetWindowSize(size);
        }
    }
    // Sent ahead of the queued events, so the size arrives before input that may rely on it.
    // Several SetWindowSize calls between polls yield one event with the last size.
    if (reportSize_) {
        out.push_back(WindowResizeEvent{windowSize_});
        reportSize_ = false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        // The observer also gets the events Convert drops. SDL_PollEvent removes what it returns,
        // so code that polled for itself would take events away from this loop.
        if (observer_)
            observer_(event);
        if (auto converted = Convert(event))
            out.push_back(std::move(*converted));
    }
}

// There is no event list to write to here, so the next Poll reports the change. Empty sizes are
// ignored, because Poll takes zero to mean unknown.
void SdlInputSource::SetWindowSize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0)
        return;
    windowSize_ = size;
    reportSize_ = true;
}

// SDL sends SDL_TEXTINPUT only while text input is started, and on touch devices starting it may
// bring up the on-screen keyboard.
void SdlInputSource::SetTextInputEnabled(bool enabled) {
    if (enabled)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlInputSource::SetCursorLocked(bool locked) {
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
        log::Warning(kChannel, "cannot {} the cursor: {}", locked ? "lock" : "unlock", SDL_GetError());
}

// SDL gives finger positions as fractions of the window, so (0.25, 0.5) in a 1280 by 720 window is
// (320, 360). windowSize_ serves when the id is 0 or its window is gone.
glm::vec2 SdlInputSource::TouchToPixels(unsigned int windowId, float x, float y) const {
    glm::ivec2 size = windowSize_;
    if (SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr)
        SDL_GetWindowSize(window, &size.x, &size.y);
    return {x * static_cast<float>(size.x), y * static_cast<float>(size.y)};
}

// Makes at most one engine event from an SDL event; nullopt means there is nothing to report. Size
// and gamepad events also change members, so the order of calls matters.
std::optional<InputEvent> SdlInputSource::Convert(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Key key = KeyOf(event.key.keysym.scancode);
        if (key == Key::None)
            return std::nullopt;
        return KeyEvent{key, event.type == SDL_KEYDOWN, event.key.repeat != 0};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL can imitate a mouse from touches, and touches from a mouse. Both kinds are dropped,
        // here and in the motion, wheel and finger cases, because the real events arrive as well
        // and one tap would count twice.
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        const auto button = ButtonOf(event.button.button);
        if (!button)
            return std::nullopt;
        return MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN,
                                Vec(event.button.x, event.button.y)};
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        return MouseMotionEvent{Vec(event.motion.x, event.motion.y),
                                Vec(event.motion.xrel, event.motion.yrel)};
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        // The precise values keep the fractions of smooth wheels and touchpads. When both are
        // zero, the whole steps are used instead.
        glm::vec2 scroll{event.wheel.preciseX, event.wheel.preciseY};
        if (scroll == glm::vec2(0.0f))
            scroll = Vec(event.wheel.x, event.wheel.y);
        // Flipped means SDL reports the direction reversed, as with natural scrolling, so a value
        // of 1 becomes -1.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            scroll = -scroll;
        return MouseWheelEvent{scroll};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return std::nullopt;
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Moved;
        return TouchEvent{event.tfinger.touchId, event.tfinger.fingerId, phase,
                          TouchToPixels(event.tfinger.windowID, event.tfinger.x, event.tfinger.y)};
    }
    case SDL_TEXTINPUT: {
        // The text is NUL-terminated within its fixed buffer; never read past the buffer.
        const char* text = event.text.text;
        return TextEvent{std::string(text, strnlen(text, sizeof(event.text.text)))};
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto button = PadButtonOf(event.cbutton.button);
        if (!button)
            return std::nullopt;
        return GamepadButtonEvent{*button, event.type == SDL_CONTROLLERBUTTONDOWN};
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto axis = PadAxisOf(event.caxis.axis);
        if (!axis)
            return std::nullopt;
        // Raw values run from -32768 to 32767. Dividing by 32767 makes the top exactly 1, while
        // the bottom comes out just below -1 and needs the clamp. Triggers start at 0, so they
        // give 0 to 1.
        return GamepadAxisEvent{*axis, std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f)};
    }
    // `which` is a device index when a pad is added but an instance id when it is removed, so the
    // two handlers take different numbers.
    case SDL_CONTROLLERDEVICEADDED:
        return OnGamepadAdded(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED:
        return OnGamepadRemoved(event.cdevice.which);
    case SDL_QUIT:
        return QuitEvent{};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // SDL sends this for size changes by the user and by the program, whereas
        // SDL_WINDOWEVENT_RESIZED leaves out the latter.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (event.window.data1 > 0 && event.window.data2 > 0) {
                windowSize_ = {event.window.data1, event.window.data2};
                return WindowResizeEvent{windowSize_};
            }
            return std::nullopt;
        case SDL_WINDOWEVENT_SHOWN:
            // This event carries no size, so the window is asked; the lookup gives null if it has
            // been destroyed meanwhile.
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                glm::ivec2 size{0};
                SDL_GetWindowSize(window, &size.x, &size.y);
                if (size.x > 0 && size.y > 0) {
                    windowSize_ = size;
                    return WindowResizeEvent{windowSize_};
                }
            }
            return std::nullopt;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return FocusEvent{true};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return FocusEvent{false};
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

} // namespace engine
