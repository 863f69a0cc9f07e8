#pragma once
// The OpenGL 3.3 forward renderer: one directional light and ambient light worked out per vertex,
// linear distance fog, a sky-coloured clear or a sky gradient, drawing into a Window. Opaque
// materials draw through a program without `discard` (early depth rejection stays on); materials
// with an alpha cut-off through a second one.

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
    void OnDrawParts(const Mesh& mesh, const Material& material, const DrawItem& item) override;
    void OnDrawRuns(const Mesh& mesh, const Material& material, const DrawItem& item) override;
    void OnDrawSky() override;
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
    // The scene's two programs: opaque (no discard) and cut-out.
    struct Locations {
        int model = -1, viewProj = -1, normalMatrix = -1, mainTex = -1, color = -1, vertexColors = -1,
            lit = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1, fog = -1, fogColor = -1,
            fogStart = -1, fogEnd = -1, alphaCutoff = -1, rigged = -1, parts = -1, partColors = -1;
    };
    struct SceneProgram {
        std::unique_ptr<Shader> shader;
        Locations loc;
    };
    static bool Build(SceneProgram& program, bool cutout);
    // Program, texture, material uniforms, winding, culling and blending before a scene draw; the
    // locations of the program chosen.
    const Locations& PrepareMaterial(const Material& material, bool mirrored);
    void UseScene(int program);
    SceneProgram m_scene[2];
    int m_program = 0; // the scene program in use: 0 opaque, 1 cut-out
    // The sky gradient: its program and an empty vertex array (the triangle comes from gl_VertexID).
    std::unique_ptr<Shader> m_skyShader;
    int m_skyInverseViewProj = -1, m_skyCameraPos = -1, m_skyHorizon = -1, m_skyZenith = -1;
    std::uint32_t m_skyVao = 0;
    std::uint64_t m_skyContext = 0;
    // The texture bound to unit 0 (GL name and context), so repeated binds are skipped.
    std::uint32_t m_boundTexture = 0;
    std::uint64_t m_boundContext = 0;
    int m_frontFace = -1; // last glFrontFace (GL enum), -1 unknown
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
