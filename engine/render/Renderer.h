#pragma once
// What draws a frame. The GL renderer puts pixels on the window; the null renderer walks the same
// calls and counts the same figures without touching a GPU (headless runs, tests, benchmarks).
//
// A frame: BeginFrame, then for each camera BeginView, Draw for each visible item and DrawWorld for
// its particles and labels, then the interface's DrawUi, then Present.
// Screenshots read the frame drawn so far, so take them before Present.

#include "engine/render/DrawItem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderView.h"
#include "engine/render/UiBatch.h"
#include "engine/render/WorldBatch.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual bool IsHeadless() const = 0;
    virtual glm::ivec2 FramebufferSize() const = 0;

    void BeginFrame();
    void BeginView(const RenderView& view);
    void Draw(const DrawItem& item);
    void CountCulled(std::size_t renderers = 1) { m_current.renderersCulled += renderers; }
    // The view's sky gradient (Lighting::sky) over every pixel the geometry drawn so far leaves
    // uncovered: called after the opaque meshes. Nothing when the view has no gradient.
    void DrawSky(const RenderView& view);
    static constexpr std::size_t kSkyTriangles = 2 * 8 * 16; // the sky's grid
    // World-space quads over the view's meshes, with its camera and light. A malformed batch (a
    // command past the vertices, vertices not in fours) is refused whole, with a warning.
    void DrawWorld(const WorldBatch& batch);
    // What a world batch carried, for the frame's figures.
    void CountWorldItems(std::size_t particleSystems, std::size_t particles, std::size_t labels) {
        m_current.particleSystemsDrawn += particleSystems;
        m_current.particlesDrawn += particles;
        m_current.labelsDrawn += labels;
    }
    // The interface pass: screen-space triangles over everything drawn so far. A malformed batch
    // (a command or an index past the end) is refused whole, with a warning.
    void DrawUi(const UiBatch& batch);
    void Present();

    // The pixels of the frame drawn so far, top row first; none when there are none (headless).
    virtual std::optional<Image> ReadPixels() = 0;
    // Writes ReadPixels() as a PNG; false (and a warning) when there is nothing to write or it fails.
    bool SaveScreenshot(const std::filesystem::path& path);

    const RenderStats& CurrentFrameStats() const { return m_current; }
    const RenderStats& LastFrameStats() const { return m_last; } // the last presented frame
    std::uint64_t FramesPresented() const { return m_frames; }

protected:
    virtual void OnBeginFrame() {}
    virtual void OnBeginView(const RenderView& view) = 0;
    virtual void OnDrawSubmesh(const Mesh& mesh, std::size_t submesh, const Material& material,
                               const glm::mat4& model) = 0;
    // A DrawItem with parts: its first sub-mesh in one call.
    virtual void OnDrawParts(const Mesh& /*mesh*/, const Material& /*material*/, const DrawItem& /*item*/) {}
    // A DrawItem with index runs: those runs of its first sub-mesh.
    virtual void OnDrawRuns(const Mesh& /*mesh*/, const Material& /*material*/, const DrawItem& /*item*/) {}
    virtual void OnDrawSky() {}
    virtual void OnDrawWorld(const WorldBatch& /*batch*/) {}
    virtual void OnDrawUi(const UiBatch& /*batch*/) {}
    virtual void OnPresent() = 0;

private:
    RenderStats m_current;
    RenderStats m_last;
    std::uint64_t m_frames = 0;
};

} // namespace engine
