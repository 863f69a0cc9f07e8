#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy).

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Quarrion";
    int width = 1280;
    int height = 720;
    bool fullscreen = false; // borderless desktop-sized
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
    // Without a display, fall back to SDL's offscreen (EGL) driver: a window nobody sees, which
    // still renders (screenshots). A game that is to be played turns this off.
    bool allowOffscreen = true;
};

class Window {
public:
    // None (and an error in the log) when no display, no window or no GL 3.3 context can be had.
    // With no X display and no SDL_VIDEODRIVER set, it falls back to SDL's offscreen (EGL) driver
    // when the settings allow it.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;         // in screen coordinates
    glm::ivec2 DrawableSize() const; // in pixels, what the renderer fills
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // Relative mode hides the cursor and reports only motion (first-person looking).
    void SetRelativeMouseMode(bool relative);
    bool RelativeMouseMode() const;

    void SwapBuffers();
    void MakeCurrent();
    SDL_Window* Native() const { return m_window; }
    std::string GlDescription() const; // "version / renderer"
    // The window is on no screen (SDL's offscreen or dummy video driver).
    bool IsOffscreen() const;

    // An id for the GL context now alive (0 when there is none). GPU objects remember the id they
    // were made under and free themselves only while that context lives.
    static std::uint64_t LiveContext();

private:
    Window() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::uint64_t m_contextId = 0;
};

} // namespace engine
