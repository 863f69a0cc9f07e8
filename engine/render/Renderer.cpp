#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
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
    ++m_current.renderersDrawn;
    const Mesh& mesh = *item.mesh;
    for (std::size_t i = 0; i < mesh.SubmeshCount(); ++i) {
        const std::size_t tris = mesh.TriangleCount(i);
        if (tris == 0)
            continue;
        const Material* material = &DefaultMaterial();
        if (!item.materials.empty()) {
            const auto& m = item.materials[std::min(i, item.materials.size() - 1)];
            if (m)
                material = m.get();
        }
        ++m_current.drawCalls;
        m_current.triangles += tris;
        OnDrawSubmesh(mesh, i, *material, item.model);
    }
}

void Renderer::Present() {
    OnPresent();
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
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    return pixels->SavePng(path);
}

} // namespace engine
