/*
 * Opens the SDL window and its GL context, and tracks which context is alive. Create tries the
 * default video driver, then the offscreen one if allowed, undoing its SDL steps before a retry; a
 * Window object exists only once everything has succeeded. The live context id is shared with
 * shaders and textures, which compare it with their own before deleting GL objects.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>

namespace engine {

namespace {
constexpr const char* kChannel = "render";
std::uint64_t g_liveContext = 0;
// Goes up by one per window and is never reused, so objects from an earlier context cannot match a
// later one. It starts at 1 because 0 means no context.
std::uint64_t g_nextContext = 1;

// Keeps sizes within 1 to 16384: a width of 0 becomes 1 and 20000 becomes 16384.
int ClampSize(int v) {
    return std::clamp(v, 1, 16384);
}

// A variable that is set but empty counts as not set.
bool DriverForced() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d != nullptr && *d != '\0';
}

// Only tells whether a display is named, not whether it can be reached; SDL's init finds that out.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return true;
    return false;
}

bool OffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives null while video is not initialised, and a string cannot be built from null.
    const std::string name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy";
}
} // namespace

std::uint64_t Window::LiveContext() {
    return g_liveContext;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    if (g_liveContext != 0) {
        log::Error(kChannel, "only one window with a GL context at a time");
        return nullptr;
    }
    // A caller that plays without a window when there is none says so itself.
    const log::Level problem = settings.allowOffscreen ? log::Level::Warning : log::Level::Info;
    // Checked before SDL starts, because SDL might otherwise pick its offscreen driver unasked. A
    // driver named in the environment is the user's own choice and skips this check.
    if (!settings.allowOffscreen && !DriverForced() && !HasDisplay()) {
        log::Info(kChannel, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return nullptr;
    }
    // Attempt 0 uses SDL's own choice of driver and attempt 1 the offscreen one. A continue moves
    // on to the next attempt, a break gives up at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            // A driver forced through the environment is not replaced, so a second attempt would
            // only repeat the first.
            if (DriverForced() || !settings.allowOffscreen)
                break;
            log::Info(kChannel, "no usable display; trying the offscreen video driver");
            // The driver is chosen when the video subsystem starts, so the hint has to come before
            // the init below.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::Write(problem, kChannel, fmt::format("SDL video init failed: {}", SDL_GetError()));
            continue;
        }
        if (!settings.allowOffscreen && !DriverForced() && OffscreenDriver()) {
            // SDL falls back to its offscreen driver by itself: a window nobody would see.
            log::Info(kChannel, "no usable display (only SDL's offscreen driver starts)");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            break;
        }
        // These must be set before the window is created, as SDL picks the window's pixel format
        // from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (settings.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

        SDL_Window* sdlWindow =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ClampSize(settings.width), ClampSize(settings.height), flags);
        if (sdlWindow == nullptr) {
            log::Warning(kChannel, "cannot create a window: {}", SDL_GetError());
            // Video is shut down before the retry; left running, it would keep the driver of the
            // failed attempt.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(sdlWindow);
        // Creating the context also makes it current, which epoxy needs to read the version. It
        // reports major times 10 plus minor, so 3.3 gives 33 and 3.2 gives 32, which is refused.
        if (ctx == nullptr || epoxy_gl_version() < 33) {
            log::Warning(kChannel, "no OpenGL 3.3 core context: {}",
                         ctx ? "version too old" : SDL_GetError());
            if (ctx)
                SDL_GL_DeleteContext(ctx);
            SDL_DestroyWindow(sdlWindow);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            continue;
        }
        auto w = std::unique_ptr<Window>(new Window());
        w->m_window = sdlWindow;
        w->m_context = ctx;
        // From here the object owns the SDL handles, and its destructor undoes the init, window
        // and context.
        w->m_contextId = g_nextContext++;
        g_liveContext = w->m_contextId;
        // Fails under Xvfb (no vsync there); harmless.
        SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
        log::Info(kChannel, "window {}x{}, GL {}", settings.width, settings.height, w->GlDescription());
        return w;
    }
    // An error only if offscreen was allowed; otherwise the caller is expected to cope without a
    // window.
    log::Write(settings.allowOffscreen ? log::Level::Error : log::Level::Info, kChannel,
               "no window could be opened");
    return nullptr;
}

Window::~Window() {
    // The context goes before its window, and video last. Clearing the live id lets Create run
    // again and tells GPU objects destroyed later to leave GL alone.
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
        if (g_liveContext == m_contextId)
            g_liveContext = 0;
    }
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::IsOffscreen() const {
    return OffscreenDriver();
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

// Can exceed Size() on high-DPI displays: a window of 1280 by 720 at scale 2 has 2560 by 1440
// pixels. Zero is raised to 1, so dividing by the height for an aspect ratio stays defined.
glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(m_window, ClampSize(width), ClampSize(height));
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(m_window, title.c_str());
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::Warning(kChannel, "cannot switch full screen: {}", SDL_GetError());
}

bool Window::IsFullscreen() const {
    // The desktop full-screen flag includes this bit, so the test holds for the mode SetFullscreen
    // uses.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetRelativeMouseMode(bool relative) {
    if (SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE) != 0)
        log::Warning(kChannel, "relative mouse mode unavailable: {}", SDL_GetError());
}

bool Window::RelativeMouseMode() const {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(m_window, m_context);
}

// Needs a current context; glGetString can return null, shown as a question mark.
std::string Window::GlDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

} // namespace engine
