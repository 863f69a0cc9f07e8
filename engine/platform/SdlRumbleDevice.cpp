/*
 * Finds a gamepad that can rumble, keeps it open and sends rumble requests to it. CanRumble and
 * Rumble go through Controller, which checks the held pad again on each call and searches for
 * another when it is gone. The held pointer is valid only while SDL's controller subsystem runs,
 * so that is tested before the pointer is used.
 */
#include "engine/platform/SdlRumbleDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

SdlRumbleDevice::~SdlRumbleDevice() {
    Close();
}

void SdlRumbleDevice::Close() {
    // Closing after SDL_Quit would touch freed state: SDL has already closed everything then.
    if (controller_ != nullptr && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

SDL_GameController* SdlRumbleDevice::Controller() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        controller_ = nullptr; // SDL was shut down (or never started): nothing of it is ours any more
        return nullptr;
    }
    if (controller_ != nullptr) {
        if (SDL_GameControllerGetAttached(controller_) == SDL_TRUE &&
            SDL_GameControllerHasRumble(controller_))
            return controller_;
        // The held pad was unplugged or cannot rumble: release its handle before searching, as the
        // search overwrites the pointer.
        Close();
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE)
            continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (pad == nullptr)
            continue;
        if (SDL_GameControllerHasRumble(pad)) {
            const char* name = SDL_GameControllerName(pad);
            log::Info("platform", "rumble through gamepad '{}'", name != nullptr ? name : "?");
            controller_ = pad;
            return pad;
        }
        // Pads without rumble are closed again so that repeated searches do not pile up open
        // handles.
        SDL_GameControllerClose(pad);
    }
    return nullptr;
}

bool SdlRumbleDevice::CanRumble() {
    return Controller() != nullptr;
}

void SdlRumbleDevice::Rumble(std::uint32_t milliseconds) {
    if (SDL_GameController* pad = Controller())
        if (SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, milliseconds) != 0)
            log::Debug("platform", "rumble refused: {}", SDL_GetError());
}

// Uses the held pad directly instead of Controller, since stopping should not search for and open
// a new one.
void SdlRumbleDevice::Stop() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 && controller_ != nullptr)
        SDL_GameControllerRumble(controller_, 0, 0, 0);
}

} // namespace engine
