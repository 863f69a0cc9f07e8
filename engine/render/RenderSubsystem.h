#pragma once
// Draws the scene once a frame (after LateUpdate): first advances every active particle system by the
// frame's game time, then draws every enabled camera in depth order, each with every active
// MeshRenderer whose layer it draws and whose world bounds meet its view, then (in one world batch)
// the particle systems and world labels it sees; then presents.
// Figures of the last frame (draw calls, triangles, culled renderers) are read from LastFrameStats.

#include "engine/core/Subsystem.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleBatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotOnFrame.h"
#include "engine/render/WorldBatch.h"
#include "engine/render/WorldLabelBatcher.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Engine;

// What the scene's light does not say: ambient light and fog. The fog takes each camera's
// background colour unless fogColorFromSky is off.
struct RenderSettings {
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    bool fog = false;
    bool fogColorFromSky = true;
    glm::vec3 fogColor{0.55f, 0.7f, 0.9f};
    float fogStart = 40.0f;
    float fogEnd = 120.0f;
    // Used when the scene has no Light: no direct light at all.
    bool darkWithoutLight = false;
};

class RenderSubsystem final : public Subsystem {
public:
    // Joins `engine`'s frame and leaves it when destroyed; `engine` must outlive it. A missing
    // renderer is replaced by a NullRenderer.
    RenderSubsystem(Engine& engine, std::unique_ptr<Renderer> renderer);
    // Draws through a renderer owned elsewhere, which must outlive this.
    RenderSubsystem(Engine& engine, Renderer& renderer);
    ~RenderSubsystem() override;
    RenderSubsystem(const RenderSubsystem&) = delete;
    RenderSubsystem& operator=(const RenderSubsystem&) = delete;

    Renderer& GetRenderer() { return *m_target; }
    RenderSettings& Settings() { return m_settings; }
    const RenderStats& LastFrameStats() const { return m_target->LastFrameStats(); }

    // Saves the Nth frame drawn from now on (1 = the next one).
    void RequestScreenshot(std::filesystem::path path, std::uint64_t frame);
    const std::optional<ScreenshotOnFrame>& Screenshot() const { return m_screenshot; }

    // Passes drawn over the scene, after every camera and before the screenshot and Present (the
    // interface draws here). Called in the order added; the id removes one again.
    using OverlayPass = std::function<void(Renderer&)>;
    std::uint64_t AddOverlayPass(OverlayPass pass);
    void RemoveOverlayPass(std::uint64_t id);

    // Advances the particles by the frame's game time, then draws.
    void OnRender() override;
    // Draws and presents one frame now (OnRender does this inside the engine's frame); particles do
    // not move.
    void RenderFrame();

private:
    void Join();

    Engine& m_engine;
    std::unique_ptr<Renderer> m_owned;
    Renderer* m_target;
    RenderSettings m_settings;
    std::optional<ScreenshotOnFrame> m_screenshot;
    std::vector<std::pair<std::uint64_t, OverlayPass>> m_overlays;
    std::vector<std::uint64_t> m_overlayIds;
    std::uint64_t m_nextOverlayId = 1;
    ParticleBatcher m_particles;
    WorldLabelBatcher m_labels;
    WorldBatch m_worldBatch; // refilled for every camera
};

} // namespace engine
