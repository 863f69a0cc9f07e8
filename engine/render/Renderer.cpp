/*
 * Checks and counts the draw requests of a frame, then passes accepted ones to the virtual On...
 * hooks, where a backend does the drawing. Figures gather in m_current: BeginFrame zeroes them,
 * the calls after it add to them and Present copies them to m_last. Counting happens here, outside
 * the hooks, so backends that draw differently report the same numbers for the same input.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Used when an item brings no material or a null one. The static is built on first use and lives
// on, so hooks can be given a reference to it.
const Material& DefaultMaterial() {
    static const Material m;
    return m;
}
} // namespace

void Renderer::BeginFrame() {
    m_current = {};
    OnBeginFrame();
}

void Renderer::BeginView(const RenderView& view) {
    ++m_current.views;
    OnBeginView(view);
}

void Renderer::Draw(const DrawItem& item) {
    if (item.mesh == nullptr || !item.mesh->IsValid())
        return;
    const Mesh& mesh = *item.mesh;
    // Parts take precedence over index runs. One colour per part, one part entry per vertex and no
    // more mesh parts than item parts are required; a mismatch drops the item before it is
    // counted.
    if (!item.parts.empty()) {
        if (item.parts.size() > DrawItem::kMaxParts || item.partColors.size() != item.parts.size() ||
            mesh.SubmeshCount() == 0 || mesh.Data().parts.size() != mesh.Data().positions.size() ||
            mesh.PartCount() > item.parts.size())
            return;
        const std::size_t tris = mesh.TriangleCount(0);
        if (tris == 0)
            return;
        ++m_current.renderersDrawn;
        ++m_current.drawCalls;
        m_current.triangles += tris;
        const Material* material = &DefaultMaterial();
        if (!item.materials.empty() && item.materials.front())
            material = item.materials.front().get();
        OnDrawParts(mesh, *material, item);
        return;
    }
    if (!item.indexRuns.empty()) {
        if (mesh.SubmeshCount() != 1)
            return;
        // A run holds its first index in x and its count in y. With 18 indices, runs (0, 6) and
        // (12, 3) give 3 triangles in 2 draw calls, while (15, 6) ends at 21 and refuses the whole
        // item.
        const std::size_t indices = mesh.Data().submeshes[0].size();
        std::size_t tris = 0;
        for (const glm::uvec2& run : item.indexRuns) {
            // Widened before adding, as two 32-bit values could wrap to a small sum and pass.
            if (static_cast<std::size_t>(run.x) + run.y > indices || run.y % 3 != 0)
                return;
            tris += run.y / 3;
        }
        ++m_current.renderersDrawn;
        if (tris == 0)
            return;
        m_current.drawCalls += item.indexRuns.size();
        m_current.triangles += tris;
        const Material* material = &DefaultMaterial();
        if (!item.materials.empty() && item.materials.front())
            material = item.materials.front().get();
        OnDrawRuns(mesh, *material, item);
        return;
    }
    ++m_current.renderersDrawn;
    for (std::size_t i = 0; i < mesh.SubmeshCount(); ++i) {
        const std::size_t tris = mesh.TriangleCount(i);
        if (tris == 0)
            continue;
        const Material* material = &DefaultMaterial();
        if (!item.materials.empty()) {
            // The last material covers sub-meshes beyond the list: with 2 materials, sub-meshes 1
            // and 2 both take material 1.
            const auto& m = item.materials[std::min(i, item.materials.size() - 1)];
            if (m)
                material = m.get();
        }
        ++m_current.drawCalls;
        m_current.triangles += tris;
        OnDrawSubmesh(mesh, i, *material, item.model);
    }
}

void Renderer::DrawSky(const RenderView& view) {
    if (!view.lighting.sky)
        return;
    ++m_current.drawCalls;
    m_current.triangles += kSkyTriangles;
    OnDrawSky();
}

void Renderer::DrawWorld(const WorldBatch& batch) {
    if (batch.Empty())
        return;
    if (batch.vertices.size() % 4 != 0) {
        log::Warning("render", "world batch whose vertices are not in fours: not drawn");
        return;
    }
    const std::size_t quads = batch.QuadCount();
    // Commands are all checked before the counting loop, so a refused batch leaves the figures
    // alone. With 5 quads, first 3 and count 2 fits; first 4 and count 2 does not.
    for (const WorldDrawCommand& c : batch.commands)
        if (static_cast<std::size_t>(c.firstQuad) + c.quadCount > quads) {
            log::Warning("render", "world batch with a command past its vertices: not drawn");
            return;
        }
    for (const WorldDrawCommand& c : batch.commands) {
        if (c.quadCount == 0)
            continue;
        ++m_current.drawCalls;
        ++m_current.worldDrawCalls;
        m_current.triangles += 2u * c.quadCount;
        m_current.worldQuads += c.quadCount;
    }
    OnDrawWorld(batch);
}

void Renderer::DrawUi(const UiBatch& batch) {
    if (batch.Empty())
        return;
    const std::size_t vertexCount = batch.vertices.size();
    for (const UiDrawCommand& c : batch.commands) {
        const std::size_t end = static_cast<std::size_t>(c.firstIndex) + c.indexCount;
        if (end > batch.indices.size() || c.indexCount % 3 != 0) {
            log::Warning("render", "interface batch with a command past its indices: not drawn");
            return;
        }
        for (std::size_t i = c.firstIndex; i < end; ++i)
            if (batch.indices[i] >= vertexCount) {
                log::Warning("render", "interface batch with an index past its vertices: not drawn");
                return;
            }
        ++m_current.uiDrawCalls;
        m_current.uiTriangles += c.indexCount / 3;
    }
    OnDrawUi(batch);
}

void Renderer::Present() {
    OnPresent();
    // Copied, not cleared: the current figures stay readable until the next BeginFrame.
    m_last = m_current;
    ++m_frames;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    auto pixels = ReadPixels();
    if (!pixels) {
        log::Warning("render", "no pixels to save to {}", path.string());
        return false;
    }
    if (path.has_parent_path()) {
        // With an error code a failed mkdir does not throw; SavePng then decides the result.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    return pixels->SavePng(path);
}

} // namespace engine
