#pragma once
// The OpenGL 3.3 forward renderer: one directional light, ambient light, linear distance fog and a
// sky-coloured clear, drawing into a Window.

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"

#include <memory>

namespace engine {

class GlRenderer final : public Renderer {
public:
    // None (and an error in the log) when the shaders cannot be built. `window` must outlive it.
    static std::unique_ptr<GlRenderer> Create(Window& window);
    ~GlRenderer() override;

    bool IsHeadless() const override { return false; }
    glm::ivec2 FramebufferSize() const override { return m_window.DrawableSize(); }
    std::optional<Image> ReadPixels() override;
    Window& GetWindow() { return m_window; }

protected:
    void OnBeginFrame() override;
    void OnBeginView(const RenderView& view) override;
    void OnDrawSubmesh(const Mesh& mesh, std::size_t submesh, const Material& material,
                       const glm::mat4& model) override;
    void OnDrawWorld(const WorldBatch& batch) override;
    void OnDrawUi(const UiBatch& batch) override;
    void OnPresent() override;

private:
    explicit GlRenderer(Window& window) : m_window(window) {}
    bool Upload(const Mesh& mesh);
    void Bind(const Texture& texture);
    void PrepareWorldBuffers(std::size_t vertexCount);
    void RestoreSceneState();

    Window& m_window;
    std::unique_ptr<Shader> m_shader;
    struct Locations {
        int model = -1, viewProj = -1, normalMatrix = -1, mainTex = -1, color = -1, vertexColors = -1,
            lit = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1, fog = -1, fogColor = -1,
            fogStart = -1, fogEnd = -1, alphaCutoff = -1;
    } m_loc;
    // The interface pass: its own program and a stream buffer refilled each frame.
    std::unique_ptr<Shader> m_uiShader;
    int m_uiScreenSize = -1;
    int m_uiTex = -1;
    std::uint32_t m_uiVao = 0, m_uiVbo = 0, m_uiEbo = 0;
    std::uint64_t m_uiContext = 0;
    // The world batch pass (particles, labels): its program, one stream buffer of vertices refilled
    // for every view and a fixed quad index buffer grown as needed.
    std::unique_ptr<Shader> m_worldShader;
    struct WorldLocations {
        int viewProj = -1, tex = -1, additive = -1, cameraPos = -1, fog = -1, fogColor = -1, fogStart = -1,
            fogEnd = -1;
    } m_worldLoc;
    std::uint32_t m_worldVao = 0, m_worldVbo = 0, m_worldEbo = 0;
    std::uint64_t m_worldContext = 0;
    std::size_t m_worldVertexCapacity = 0; // vertices the stream buffer holds
    std::size_t m_worldQuadCapacity = 0;   // quads the index buffer covers
    RenderView m_view;                     // the view being drawn, for the world pass
    bool m_cullEnabled = true;
    bool m_blendEnabled = false;
};

} // namespace engine
