#pragma once
// Draws the scene once a frame (after LateUpdate): first advances every active particle system by the
// frame's game time, then draws every enabled camera in depth order, each with every active
// MeshRenderer whose layer it draws and whose world bounds meet its view, in passes: opaque ones
// front to back, cut-outs (materials with an alpha cut-off), the sky gradient of the scene's
// Atmosphere when there is one, then blended ones (any material with alpha below 1) back to front;
// then (in one world batch) the particle systems and world labels it sees; then presents.
// Figures of the last frame (draw calls, triangles, culled renderers) are read from LastFrameStats.

#include "engine/core/Subsystem.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleBatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotOnFrame.h"
#include "engine/render/WorldBatch.h"
#include "engine/render/WorldLabelBatcher.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class CharacterRig;
class Engine;
class Frustum;
class MeshRenderer;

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
    static constexpr std::uint8_t kOpaquePass = 0, kCutoutPass = 1, kBlendedPass = 2;
    struct Queued {
        const MeshRenderer* renderer; // null for a body
        glm::mat4 model;
        float distance; // squared, camera to the world bounds (their centre when blended)
        std::uint8_t pass;
        std::int32_t body; // index into m_bodies, or -1
    };
    // A character's body drawn in one call: its parts' world matrices and colours by body slot.
    struct Body {
        const CharacterRig* rig = nullptr;
        std::array<glm::mat4, 13> parts{};
        std::array<glm::vec4, 13> colors{};
    };
    // Queues the rigs' bodies the camera sees and lists the part renderers they stand in for.
    void QueueBodies(const Camera& camera, const Frustum& frustum, const RenderView& view);
    static std::uint8_t PassOf(const MeshRenderer& renderer);
    // The runs of the mesh's face groups that can face `eye` into m_runs; false to draw it whole.
    bool FacingRuns(const Mesh& mesh, const glm::mat4& model, glm::vec3 eye);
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
    std::vector<Camera*> m_cameras;
    std::vector<Queued> m_queue; // the meshes one camera draws, by pass and distance
    std::vector<Body> m_bodies;
    std::vector<const MeshRenderer*> m_drawnWithBodies; // sorted
    std::vector<glm::uvec2> m_runs;                     // the face groups one mesh draws
};

} // namespace engine
