#pragma once
// Runs the interface once a frame: pointer events against what was drawn last frame (EventSystem),
// then layout and drawing of every root canvas (UiFramePass) into one batch, drawn by the renderer
// over the 3D scene in the same frame.
//
//   engine::RenderSubsystem render(engine, std::move(renderer));   // GL or null
//   engine::UiSubsystem ui(engine, &render);                       // draws in render's overlay pass
//
// Without a render subsystem it still lays out and handles events (in the engine's OnRender step)
// for a screen of SetScreenSize (1280 x 720 by default). The most recent live one is Current().
// Registers the interface's component types so templates and scenes can name them.

#include "engine/core/Subsystem.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFramePass.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

class Engine;
class RenderSubsystem;
class Renderer;

class UiSubsystem final : public Subsystem {
public:
    UiSubsystem(Engine& engine, RenderSubsystem* render = nullptr);
    ~UiSubsystem() override;
    UiSubsystem(const UiSubsystem&) = delete;
    UiSubsystem& operator=(const UiSubsystem&) = delete;

    static UiSubsystem* Current();

    EventSystem& Events() { return events_; }
    const UiFramePass& Pass() const { return pass_; }
    // What was drawn in the last frame (also under the null renderer).
    const UiBatch& LastBatch() const { return batch_; }

    // The screen size when there is no renderer to ask.
    void SetScreenSize(glm::vec2 size) { fallbackScreen_ = size; }
    glm::vec2 ScreenSize() const { return screen_; }
    // Window pixels (pointer positions) to framebuffer pixels (the interface's screen) and back.
    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const { return windowPoint * windowToScreen_; }
    glm::vec2 ScreenToWindow(glm::vec2 screenPoint) const { return screenPoint / windowToScreen_; }

    void OnRender() override;
    // One interface frame now: events, layout, drawing (through `renderer` when given).
    void RunFrame(Renderer* renderer);

    // Ensures the component types are in the registry (called by the constructor).
    static void RegisterComponents();

private:
    Engine& engine_;
    RenderSubsystem* render_;
    std::uint64_t overlayId_ = 0;
    UiFramePass pass_;
    EventSystem events_{pass_};
    UiBatch batch_;
    glm::vec2 fallbackScreen_{1280.0f, 720.0f};
    glm::vec2 screen_{1280.0f, 720.0f};
    glm::vec2 windowToScreen_{1.0f};
    bool laidOut_ = false;
    UiSubsystem* previous_ = nullptr;
};

} // namespace engine
