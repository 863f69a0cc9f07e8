#include "engine/input/InputState.h"
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// With a real window: its size reaches the input state without the app passing it on, and
// touches are placed in its pixels.
TEST(SdlWindowInput, TheWindowSizeIsKnownFromTheFirstFrame) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Window* window =
        SDL_CreateWindow("input", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 200, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_RaiseWindow(window);
    SDL_PumpEvents();

    SdlInputSource source;
    InputState state;
    std::vector<InputEvent> events;
    source.Poll({}, events);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.touchId = 3;
    touch.tfinger.fingerId = 1;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    touch.tfinger.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&touch);
    source.Poll({}, events);
    state.BeginFrame();
    for (const auto& e : events)
        state.Apply(e);

    EXPECT_EQ(state.WindowSize(), glm::ivec2(320, 200));
    ASSERT_NE(state.FindPointer(0), nullptr);
    EXPECT_EQ(state.FindPointer(0)->position, glm::vec2(160, 50));
    SDL_DestroyWindow(window);
    SDL_Quit();
}

} // namespace
} // namespace engine
