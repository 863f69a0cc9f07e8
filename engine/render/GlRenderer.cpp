/*
 * Draws frames with OpenGL 3.3 core: meshes, a sky, textured quads in the world and a screen-space
 * UI. OnBeginFrame resets state that may have changed outside, OnBeginView loads the per-view
 * uniforms and keeps the view for the sky and world passes, the draw methods follow, and OnPresent
 * swaps. GL object names are stored with the context that made them and are made again when
 * another context is live. Program, culling, blending, winding and bound texture are mirrored in
 * members so unchanged state is not set again; passes that change state behind those members end
 * in RestoreSceneState.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <vector>

namespace engine {

namespace {

// The scene program. Light and fog are worked out per vertex (faces are flat, so per-vertex sun
// light is exact for them): the sun by its angle to the surface, ambient brighter on faces turned up
// (a sky above, the ground below), both sides for double-sided materials. The fragment stage only
// samples and mixes. The opaque build has no `discard`, which keeps early depth rejection on; the
// cut-out build (CUTOUT) drops texels below the cut-off.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aPart;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform bool uVertexColors;
uniform bool uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform bool uFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform bool uRigged;
uniform mat4 uParts[16];
uniform vec4 uPartColors[16];
out vec2 vUv;
out vec3 vFront; // tint times light, front side
out vec3 vBack;  // and back side
out float vAlpha;
out float vFog;
vec3 LightOf(vec3 n) {
    return uAmbient * (0.82 + 0.18 * n.y) + uLightColor * max(dot(n, -uLightDir), 0.0);
}
void main() {
    vec4 world;
    vec3 normal;
    vec4 tint;
    if (uRigged) {
        // A body in one draw: each vertex follows its part.
        int part = int(aPart + 0.5);
        world = uParts[part] * vec4(aPosition, 1.0);
        normal = mat3(uParts[part]) * aNormal;
        tint = uColor * uPartColors[part];
    } else {
        world = uModel * vec4(aPosition, 1.0);
        normal = uNormalMatrix * aNormal;
        tint = uVertexColors ? uColor * aColor : uColor;
    }
    vUv = aUv;
    vAlpha = tint.a;
    if (uLit) {
        vec3 n = normalize(normal);
        vFront = tint.rgb * LightOf(n);
        vBack = tint.rgb * LightOf(-n);
    } else {
        vFront = tint.rgb;
        vBack = tint.rgb;
    }
    vFog = uFog ? clamp((length(world.xyz - uCameraPos) - uFogStart) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0)
                : 0.0;
    gl_Position = uViewProj * world;
}
)";

// Build puts the #version line, and for the cut-out program the CUTOUT define, in front of this
// text. Fog is mixed in after the cut-off test and leaves alpha alone, so blending strength does
// not change with distance.
constexpr const char* kFragmentSource = R"(
in vec2 vUv;
in vec3 vFront;
in vec3 vBack;
in float vAlpha;
in float vFog;
uniform sampler2D uMainTex;
uniform vec3 uFogColor;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUv) * vec4(gl_FrontFacing ? vFront : vBack, vAlpha);
#ifdef CUTOUT
    if (c.a < uAlphaCutoff)
        discard;
#endif
    fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
}
)";

// The sky: a grid of kSkyColumns x kSkyRows cells over the whole view at the far plane, drawn after
// the opaque geometry so only the pixels nothing covers are shaded. The colour is worked out at the
// grid's corners (horizon colour at and below the horizon, the fog's colour; the zenith colour
// straight up) and only interpolated per pixel.
constexpr int kSkyColumns = 8;
constexpr int kSkyRows = 16;
// The shader below cannot see these constants and repeats them as kColumns and kRows, so a change
// here must be made there too. The assertion only ties the triangle count: 2 * 8 * 16 = 256.
static_assert(2 * kSkyColumns * kSkyRows == Renderer::kSkyTriangles);
// Needs no vertex buffer: each corner comes from gl_VertexID, six per cell. Vertex 50 is corner 2
// of cell 8, which is column 0, row 1, so grid point (1, 2) and NDC (-0.75, -0.75). The inverse
// matrix carries that point on the far plane back to the world to get a view direction. The square
// root makes the zenith colour come in quickly: a direction with y = 0.25 is already mixed half
// way.
constexpr const char* kSkyVertexSource = R"(#version 330 core
const int kColumns = 8;
const int kRows = 16;
const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6;
    ivec2 corner = ivec2(cell % kColumns, cell / kColumns) + kCorners[gl_VertexID % 6];
    vec2 ndc = vec2(corner) / vec2(kColumns, kRows) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(ndc, 1.0, 1.0);
    float up = clamp(normalize(far.xyz / far.w - uCameraPos).y, 0.0, 1.0);
    vColor = mix(uHorizon, uZenith, sqrt(up));
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentSource = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Positions are pixels counted from the top left. On an 800 x 600 screen (0, 0) becomes NDC (-1,
// 1) and (400, 300) becomes (0, 0).
constexpr const char* kUiVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// A u below -1 marks a vertex as untextured: the quad shows its plain vertex colour, whatever
// texture is bound. Solid and textured quads can therefore share one draw command.
constexpr const char* kUiFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = (vUv.x < -1.0 ? vec4(1.0) : t) * vColor;
}
)";

// Particles and labels: unlit, texture times vertex colour, fogged like the meshes around them
// (an additive quad fades to nothing in the fog instead of towards its colour).
constexpr const char* kWorldVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorldPos = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Almost invisible pixels are discarded before the fog is worked out. An additive quad is darkened
// by the fog because adding the fog colour would brighten what lies behind it.
constexpr const char* kWorldFragmentSource = R"(#version 330 core
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform bool uAdditive;
uniform vec3 uCameraPos;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (c.a <= 0.002)
        discard;
    if (uFog) {
        float d = length(vWorldPos - uCameraPos);
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        if (uAdditive)
            c.rgb *= 1.0 - f;
        else
            c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

// Upload writes vertices in this layout and its attribute sizes must add up to the same number; a
// vertex takes 52 bytes.
constexpr std::size_t kFloatsPerVertex = 13; // position 3, normal 3, uv 2, colour 4, part 1

} // namespace

// Compiles one of the two scene programs from the shared sources and looks up its uniforms.
// Returns false when the shader does not compile, and then program.loc is left as it was.
bool GlRenderer::Build(SceneProgram& program, bool cutout) {
    const std::string header = cutout ? "#version 330 core\n#define CUTOUT\n" : "#version 330 core\n";
    program.shader = Shader::Compile(header + kVertexSource, header + kFragmentSource);
    if (!program.shader)
        return false;
    Shader& s = *program.shader;
    // The list fills Locations by position, so its order must follow the order of that struct's
    // members.
    program.loc = {s.Location("uModel"),       s.Location("uViewProj"),  s.Location("uNormalMatrix"),
                   s.Location("uMainTex"),     s.Location("uColor"),     s.Location("uVertexColors"),
                   s.Location("uLit"),         s.Location("uLightDir"),  s.Location("uLightColor"),
                   s.Location("uAmbient"),     s.Location("uCameraPos"), s.Location("uFog"),
                   s.Location("uFogColor"),    s.Location("uFogStart"),  s.Location("uFogEnd"),
                   s.Location("uAlphaCutoff"), s.Location("uRigged"),    s.Location("uParts"),
                   s.Location("uPartColors")};
    // glUniform calls act on the program in use, so it must be current before its sampler is
    // pointed at texture unit 0, the unit Bind uses.
    s.Use();
    glUniform1i(program.loc.mainTex, 0);
    return true;
}

// Records the program as well as using it, so that PrepareMaterial can skip a needless switch and
// RestoreSceneState knows which one to go back to. Sky, world and UI shaders are used directly and
// leave m_program untouched.
void GlRenderer::UseScene(int program) {
    m_program = program;
    m_scene[program].shader->Use();
}

// Makes the window's context current first, since compiling shaders needs one, then builds the
// programs and sets the fixed GL state. Any shader that fails gives nullptr, and the half-built
// renderer is destroyed on return. Vertex arrays and buffers are not made here but on first use by
// each pass.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window) {
    window.MakeCurrent();
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer(window));
    if (!Build(r->m_scene[0], false) || !Build(r->m_scene[1], true))
        return nullptr;
    r->m_skyShader = Shader::Compile(kSkyVertexSource, kSkyFragmentSource);
    if (!r->m_skyShader)
        return nullptr;
    r->m_skyInverseViewProj = r->m_skyShader->Location("uInverseViewProj");
    r->m_skyCameraPos = r->m_skyShader->Location("uCameraPos");
    r->m_skyHorizon = r->m_skyShader->Location("uHorizon");
    r->m_skyZenith = r->m_skyShader->Location("uZenith");
    r->m_uiShader = Shader::Compile(kUiVertexSource, kUiFragmentSource);
    if (!r->m_uiShader)
        return nullptr;
    r->m_uiScreenSize = r->m_uiShader->Location("uScreenSize");
    r->m_uiTex = r->m_uiShader->Location("uTex");
    r->m_uiShader->Use();
    glUniform1i(r->m_uiTex, 0);
    r->m_worldShader = Shader::Compile(kWorldVertexSource, kWorldFragmentSource);
    if (!r->m_worldShader)
        return nullptr;
    Shader& w = *r->m_worldShader;
    r->m_worldLoc = {w.Location("uViewProj"),  w.Location("uTex"),   w.Location("uAdditive"),
                     w.Location("uCameraPos"), w.Location("uFog"),   w.Location("uFogColor"),
                     w.Location("uFogStart"),  w.Location("uFogEnd")};
    w.Use();
    glUniform1i(r->m_worldLoc.tex, 0);
    r->UseScene(0);
    glEnable(GL_DEPTH_TEST);
    // "Less or equal" matters for the sky: it is drawn at depth 1, the same value a cleared depth
    // buffer holds by default, and a strict "less" would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front triangles wind counter-clockwise about their outward normal; the view mirrors depth
    // (+Z forward becomes GL's -Z), so on screen they run clockwise.
    glFrontFace(GL_CW);
    // This blend function is the resting state. Transparent meshes and the UI rely on it without
    // setting it, and OnDrawWorld puts it back after additive quads.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return r;
}

// Object names mean something only in the context that made them. Deleting them while another is
// live could remove unrelated objects that happen to carry the same numbers, so each group is
// deleted only when its own context is the live one. The groups are checked apart because each is
// created on its own first use.
GlRenderer::~GlRenderer() {
    if (m_uiVao != 0 && m_uiContext == Window::LiveContext()) {
        glDeleteVertexArrays(1, &m_uiVao);
        glDeleteBuffers(1, &m_uiVbo);
        glDeleteBuffers(1, &m_uiEbo);
    }
    if (m_worldVao != 0 && m_worldContext == Window::LiveContext()) {
        glDeleteVertexArrays(1, &m_worldVao);
        glDeleteBuffers(1, &m_worldVbo);
        glDeleteBuffers(1, &m_worldEbo);
    }
    if (m_skyVao != 0 && m_skyContext == Window::LiveContext())
        glDeleteVertexArrays(1, &m_skyVao);
}

void GlRenderer::OnBeginFrame() {
    UseScene(0);
    m_boundTexture = 0; // others may have bound textures between frames
    // Matches neither GL_CW nor GL_CCW, so the first material of the frame sets the winding again.
    m_frontFace = -1;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Prepares one camera's part of the framebuffer: viewport, optional clears and the uniforms shared
// by the view's draws. It keeps a copy of the view with the current framebuffer size filled in,
// and OnDrawSky and OnDrawWorld read camera and lighting from that copy, so it must run before
// them.
void GlRenderer::OnBeginView(const RenderView& view) {
    CameraView cam = view.camera;
    cam.screenSize = FramebufferSize();
    m_view = view;
    m_view.camera = cam;
    const glm::ivec4 rect = cam.PixelRect();
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    // glClear ignores the viewport but respects the scissor rectangle; without it, clearing one
    // view would wipe the others on the same framebuffer.
    glEnable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (view.clearColorBuffer) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepthBuffer) {
        // Depth clears pass through the depth mask, and a transparent material or an earlier pass
        // may have left it off.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0)
        glClear(mask);
    glDisable(GL_SCISSOR_TEST);

    const Lighting& l = view.lighting;
    const glm::mat4 vp = cam.ViewProjection();
    glm::vec3 dir = l.lightDirection;
    // Normalising a zero vector would give NaN and spoil the lighting, so a direction of almost no
    // length becomes straight down.
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0, -1, 0);
    const glm::vec3 lc = l.lightColor * l.lightIntensity;
    // Uniforms belong to a program, so both builds need the values, whichever of them the
    // materials pick. Counting down leaves program 0, the opaque one, in use.
    for (int p = 1; p >= 0; --p) {
        UseScene(p);
        const Locations& loc = m_scene[p].loc;
        glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(loc.lightDir, 1, glm::value_ptr(dir));
        glUniform3fv(loc.lightColor, 1, glm::value_ptr(lc));
        glUniform3fv(loc.ambient, 1, glm::value_ptr(l.ambient));
        glUniform3fv(loc.cameraPos, 1, glm::value_ptr(cam.position));
        glUniform1i(loc.fog, l.fog ? 1 : 0);
        glUniform3fv(loc.fogColor, 1, glm::value_ptr(l.fogColor));
        glUniform1f(loc.fogStart, l.fogStart);
        glUniform1f(loc.fogEnd, l.fogEnd);
    }
}

// Draws the sky grid from the stored view. The vertex array stays empty, yet it is needed because
// a core profile does not draw without one bound. 8 x 16 cells give 768 vertices.
void GlRenderer::OnDrawSky() {
    const std::uint64_t ctx = Window::LiveContext();
    if (m_skyVao == 0 || m_skyContext != ctx) {
        glGenVertexArrays(1, &m_skyVao);
        m_skyContext = ctx;
    }
    const Lighting& l = m_view.lighting;
    // Undoes projection and view together, so the shader can turn screen corners into world
    // positions.
    const glm::mat4 inverse = glm::inverse(m_view.camera.ViewProjection());
    m_skyShader->Use();
    glUniformMatrix4fv(m_skyInverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(m_skyCameraPos, 1, glm::value_ptr(m_view.camera.position));
    glUniform3fv(m_skyHorizon, 1, glm::value_ptr(l.skyHorizon));
    glUniform3fv(m_skyZenith, 1, glm::value_ptr(l.skyZenith));
    // At the far plane, behind everything drawn: only uncovered pixels pass the depth test.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The sky is only tested against depth and never written to it, so the depth buffer keeps
    // holding just the geometry.
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6 * kSkyColumns * kSkyRows);
    RestoreSceneState();
}

// Brings the mesh's GL buffers up to date and returns true; the draw methods call it before they
// read mesh.Gpu(). A mesh whose context and version both match costs only the comparison.
// Otherwise all vertices and indices are packed and sent again.
bool GlRenderer::Upload(const Mesh& mesh) {
    Mesh::GpuState& g = mesh.Gpu();
    const std::uint64_t ctx = Window::LiveContext();
    if (g.context == ctx && g.version == mesh.Version() && g.vao != 0)
        return true;
    if (g.context != ctx)
        g = {}; // made under another context: its names mean nothing here
    const MeshData& d = mesh.Data();
    // Positions set the vertex count. Each other array must be either empty, which selects a
    // default below, or at least as long, because it is read with the same index and no check.
    const std::size_t n = d.positions.size();
    std::vector<float> vertices(n * kFloatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &vertices[i * kFloatsPerVertex];
        const glm::vec3 p = d.positions[i];
        // Defaults for absent data: a normal pointing up, uv 0, white, and part 0.
        const glm::vec3 nr = d.normals.empty() ? glm::vec3(0, 1, 0) : d.normals[i];
        const glm::vec2 uv = d.uv.empty() ? glm::vec2(0) : d.uv[i];
        const glm::vec4 c = d.colors.empty() ? glm::vec4(1) : d.colors[i];
        const float part = d.parts.empty() ? 0.0f : d.parts[i];
        const float row[kFloatsPerVertex] = {p.x,  p.y, p.z, nr.x, nr.y, nr.z, uv.x,
                                             uv.y, c.r, c.g, c.b,  c.a,  part};
        std::memcpy(v, row, sizeof(row));
    }
    std::vector<std::uint32_t> indices;
    // Sub-meshes are joined into one index buffer, and firstIndex keeps where each begins. Two
    // sub-meshes of 36 and 12 indices give 0 and 36, so the second starts at byte 144.
    g.firstIndex.clear();
    for (const auto& sub : d.submeshes) {
        g.firstIndex.push_back(static_cast<std::uint32_t>(indices.size()));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    // A new version of a known mesh keeps its names and only gets new contents.
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    const GLenum usage = mesh.Dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The vertex array must be bound before the buffers: it records the index buffer binding and
    // the attribute pointers, and this is why the draw methods later bind nothing but g.vao.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    const GLsizei stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    // Position, normal, uv, colour and part, in the order of the shader's locations 0 to 4. The
    // running offset gives 0, 3, 6, 8 and 12 floats.
    const GLint sizes[5] = {3, 3, 2, 4, 1};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    // Stamped after the data is sent, so the next call with the same version and context returns
    // early.
    g.context = ctx;
    g.version = mesh.Version();
    return true;
}

// Binds the texture to unit 0 and sends its picture when the GL copy is out of date. There are
// three outcomes: already bound and current, so nothing is done; current but not bound, so it is
// only bound; or stale, so pixels and sampling options are sent as well.
void GlRenderer::Bind(const Texture& texture) {
    Texture::GpuState& g = texture.Gpu();
    const std::uint64_t ctx = Window::LiveContext();
    if (g.context != ctx)
        g = {};
    if (g.id == 0)
        glGenTextures(1, &g.id);
    const bool current = g.version == texture.Version() && g.context == ctx;
    // The context is compared too, because the same texture number can exist in two contexts.
    if (current && m_boundTexture == g.id && m_boundContext == ctx)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.id);
    m_boundTexture = g.id;
    m_boundContext = ctx;
    if (current)
        return;
    // An empty picture is replaced by one opaque magenta pixel, which gives GL a valid image to
    // sample. The rows are flipped in a copy, so the texture's own image stays as it is.
    const Image& img = texture.GetImage();
    const TextureOptions& o = texture.Options();
    // Pictures are stored top row first; GL's texture rows start at the bottom (uv 0,0 = bottom-left).
    Image flipped = img.Empty() ? Image(1, 1, {255, 0, 255, 255}) : img;
    flipped.FlipRows();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, flipped.Width(), flipped.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.Pixels().data());
    const bool nearest = o.filter == TextureFilter::Nearest;
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    // Mipmaps are built from level 0, so this comes after the upload. The mipmap filters are
    // chosen only here, since a texture without its smaller levels would be incomplete under them.
    if (o.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // Magnifying never uses the smaller levels, so this filter has no mipmap form.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = o.wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.context = ctx;
    g.version = texture.Version();
}

// Sets everything a draw needs from the material: texture, program, colour flags, winding, culling
// and blending. It returns the uniform locations of the program it chose, and the caller must set
// its matrices through those, because the two programs can place the same uniform differently.
// `mirrored` says that the transform flips the triangles.
const GlRenderer::Locations& GlRenderer::PrepareMaterial(const Material& material, bool mirrored) {
    Bind(material.mainTexture ? *material.mainTexture : *Texture::White());
    // Any cut-off above 0 takes the cut-out build; the others keep the build without discard.
    const int program = material.alphaCutoff > 0.0f ? 1 : 0;
    if (program != m_program)
        UseScene(program);
    const Locations& loc = m_scene[program].loc;
    glUniform4fv(loc.color, 1, glm::value_ptr(material.color));
    glUniform1i(loc.vertexColors, material.vertexColors ? 1 : 0);
    glUniform1i(loc.lit, material.lit ? 1 : 0);
    // Only the cut-out build reads the cut-off.
    if (program == 1)
        glUniform1f(loc.alphaCutoff, material.alphaCutoff);

    // A mirroring model matrix turns the winding inside out.
    const int frontFace = mirrored ? GL_CCW : GL_CW;
    if (frontFace != m_frontFace) {
        glFrontFace(static_cast<GLenum>(frontFace));
        m_frontFace = frontFace;
    }
    const bool cull = !material.doubleSided;
    if (cull != m_cullEnabled) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        m_cullEnabled = cull;
    }
    // The depth mask moves together with blending: a transparent surface is tested against depth
    // but does not write it, so it cannot hide something behind it that is drawn later. Code that
    // changes one of the two must keep m_blendEnabled in step, or the next material skips this
    // block wrongly.
    const bool blend = material.Transparent();
    if (blend != m_blendEnabled) {
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glDepthMask(blend ? GL_FALSE : GL_TRUE);
        m_blendEnabled = blend;
    }
    return loc;
}

// Draws one sub-mesh with a single model matrix. The index must be valid for the mesh, as it is
// used unchecked both in the mesh data and in firstIndex.
void GlRenderer::OnDrawSubmesh(const Mesh& mesh, std::size_t submesh, const Material& material,
                               const glm::mat4& model) {
    if (!Upload(mesh))
        return;
    // A negative determinant means the matrix mirrors: scale (-1, 1, 1) gives -1.
    const Locations& loc = PrepareMaterial(material, glm::determinant(glm::mat3(model)) < 0.0f);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale. With
    // scale (2, 1, 1) a normal's x is halved, not doubled.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // The flag stays in the program between draws, so it is cleared here in case the last one was
    // drawn by parts.
    glUniform1i(loc.rigged, 0);
    glUniformMatrix4fv(loc.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(loc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));

    const Mesh::GpuState& g = mesh.Gpu();
    glBindVertexArray(g.vao);
    const auto count = static_cast<GLsizei>(mesh.Data().submeshes[submesh].size());
    const std::size_t first = g.firstIndex[submesh];
    // With an index buffer bound, the pointer argument is a byte offset into it: 4 bytes for each
    // index skipped.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

// Draws chosen stretches of sub-mesh 0 under one material and matrix, so the state is set once and
// only the draw call repeats. A run (12, 6) skips 12 indices, or 48 bytes, and draws two
// triangles. Runs are not checked against the sub-mesh's size, and the mesh must have at least one
// sub-mesh.
void GlRenderer::OnDrawRuns(const Mesh& mesh, const Material& material, const DrawItem& item) {
    if (!Upload(mesh))
        return;
    const glm::mat4& model = item.model;
    const Locations& loc = PrepareMaterial(material, glm::determinant(glm::mat3(model)) < 0.0f);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniform1i(loc.rigged, 0);
    glUniformMatrix4fv(loc.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(loc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Mesh::GpuState& g = mesh.Gpu();
    glBindVertexArray(g.vao);
    for (const glm::uvec2& run : item.indexRuns)
        if (run.y > 0)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.y), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>((static_cast<std::size_t>(g.firstIndex[0]) + run.x) *
                                                         sizeof(std::uint32_t)));
}

// Draws sub-mesh 0 with a matrix and a tint for each part, picked in the shader by the vertex's
// part number. Both spans must hold at least one entry, because front() is read, and no more than
// the 16 the shader's arrays have.
void GlRenderer::OnDrawParts(const Mesh& mesh, const Material& material, const DrawItem& item) {
    if (!Upload(mesh))
        return;
    // One draw has one winding for all its parts, and it is set here as not mirrored, so part
    // matrices are expected not to mirror.
    const Locations& loc = PrepareMaterial(material, false);
    glUniform1i(loc.rigged, 1);
    glUniformMatrix4fv(loc.parts, static_cast<GLsizei>(item.parts.size()), GL_FALSE,
                       glm::value_ptr(item.parts.front()));
    glUniform4fv(loc.partColors, static_cast<GLsizei>(item.partColors.size()),
                 glm::value_ptr(item.partColors.front()));
    const Mesh::GpuState& g = mesh.Gpu();
    glBindVertexArray(g.vao);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(mesh.Data().submeshes[0].size()), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(g.firstIndex[0]) * sizeof(std::uint32_t)));
}

// Gets the world pass ready for vertexCount vertices and leaves its vertex array and vertex buffer
// bound, which OnDrawWorld relies on for its upload. Vertex storage is renewed on each call; the
// index buffer is rewritten only when more quads are needed than before.
void GlRenderer::PrepareWorldBuffers(std::size_t vertexCount) {
    const std::uint64_t ctx = Window::LiveContext();
    if (m_worldVao == 0 || m_worldContext != ctx) {
        glGenVertexArrays(1, &m_worldVao);
        glGenBuffers(1, &m_worldVbo);
        glGenBuffers(1, &m_worldEbo);
        m_worldContext = ctx;
        // New buffers have no storage yet. Capacities left from another context would make the
        // growth checks below pass and leave the index buffer empty.
        m_worldVertexCapacity = 0;
        m_worldQuadCapacity = 0;
        glBindVertexArray(m_worldVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_worldVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_worldEbo);
        const auto stride = static_cast<GLsizei>(sizeof(WorldVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(WorldVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(WorldVertex, uv)));
        glEnableVertexAttribArray(2);
        // Colours are four bytes and normalised, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(WorldVertex, color)));
    }
    glBindVertexArray(m_worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_worldVbo);
    // At least doubling keeps regrowth rare when the count creeps up: with room for 1024, a need
    // of 1100 raises it to 2048, and a need of 3000 goes straight to 3000.
    if (vertexCount > m_worldVertexCapacity) {
        m_worldVertexCapacity = std::max<std::size_t>(vertexCount, 2 * m_worldVertexCapacity);
        m_worldVertexCapacity = std::max<std::size_t>(m_worldVertexCapacity, 1024);
    }
    // Orphaning the old storage lets the driver keep drawing from it while this view's vertices go in.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_worldVertexCapacity * sizeof(WorldVertex)),
                 nullptr, GL_STREAM_DRAW);
    // Vertices come in fours, one group per quad.
    const std::size_t quads = vertexCount / 4;
    if (quads > m_worldQuadCapacity) {
        m_worldQuadCapacity = std::max<std::size_t>({quads, 2 * m_worldQuadCapacity, 256});
        std::vector<std::uint32_t> indices(m_worldQuadCapacity * 6);
        for (std::size_t q = 0; q < m_worldQuadCapacity; ++q) {
            const auto b = static_cast<std::uint32_t>(q * 4);
            // Two triangles sharing the diagonal from the first to the third corner; quad 1 gives
            // 4, 5, 6 and 4, 6, 7.
            const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&indices[q * 6], quad, sizeof(quad));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_worldEbo);
        // The pattern depends only on the quad's number, not on the batch, so it can be kept from
        // view to view.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
}

// Draws the batch's quads in command order, using the view stored by OnBeginView. All vertices are
// sent once, then each command draws its range with its own texture, blend mode and depth test. GL
// state is changed directly here, so the material settings are put back at the end.
void GlRenderer::OnDrawWorld(const WorldBatch& batch) {
    PrepareWorldBuffers(batch.vertices.size());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(WorldVertex)),
                    batch.vertices.data());

    m_worldShader->Use();
    const Lighting& l = m_view.lighting;
    const glm::mat4 vp = m_view.camera.ViewProjection();
    glUniformMatrix4fv(m_worldLoc.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(m_worldLoc.cameraPos, 1, glm::value_ptr(m_view.camera.position));
    glUniform1i(m_worldLoc.fog, l.fog ? 1 : 0);
    glUniform3fv(m_worldLoc.fogColor, 1, glm::value_ptr(l.fogColor));
    glUniform1f(m_worldLoc.fogStart, l.fogStart);
    glUniform1f(m_worldLoc.fogEnd, l.fogEnd);

    // Quads face the camera whichever way they wind; blended, never writing depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    bool depthTest = true;
    glEnable(GL_DEPTH_TEST);
    // Neither 0 nor 1, so the first command that draws sets the blend function and the uniform.
    int additive = -1;
    for (const WorldDrawCommand& c : batch.commands) {
        if (c.quadCount == 0)
            continue;
        const int add = c.blend == WorldBlend::Additive ? 1 : 0;
        // The blend function and uAdditive must change together, as the shader fogs the two modes
        // differently.
        if (add != additive) {
            glBlendFunc(GL_SRC_ALPHA, add != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glUniform1i(m_worldLoc.additive, add);
            additive = add;
        }
        if (c.depthTest != depthTest) {
            c.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            depthTest = c.depthTest;
        }
        Bind(c.texture ? *c.texture : *Texture::White());
        // Each quad takes 6 indices of 4 bytes, so a command starting at quad 10 begins at byte
        // 240.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(c.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    RestoreSceneState();
}

// Puts back what the mirroring members say is set, after a pass that changed GL directly. Without
// this PrepareMaterial would compare against values GL no longer has and skip changes it needs.
// The bound texture is left out because Bind keeps its own record up to date in every pass.
void GlRenderer::RestoreSceneState() {
    UseScene(m_program);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(m_blendEnabled ? GL_FALSE : GL_TRUE);
    if (m_cullEnabled)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (m_blendEnabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

// Draws the UI over the whole framebuffer in command order, without depth. Does nothing for an
// empty framebuffer, where the shader would divide by zero. Its vertex array and buffers are made
// on the first call in each context, and their contents are replaced on every call.
void GlRenderer::OnDrawUi(const UiBatch& batch) {
    const glm::ivec2 size = FramebufferSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    const std::uint64_t ctx = Window::LiveContext();
    if (m_uiVao == 0 || m_uiContext != ctx) {
        glGenVertexArrays(1, &m_uiVao);
        glGenBuffers(1, &m_uiVbo);
        glGenBuffers(1, &m_uiEbo);
        m_uiContext = ctx;
        glBindVertexArray(m_uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiEbo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    }
    // The index buffer binding is part of the vertex array, so the array has to be bound before
    // either buffer is filled.
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
                 batch.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)), batch.indices.data(),
                 GL_STREAM_DRAW);

    // Screen-space quads laid out y-down wind the other way round: no culling in this pass.
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    m_uiShader->Use();
    glUniform2f(m_uiScreenSize, static_cast<float>(size.x), static_cast<float>(size.y));
    // Follows whether the scissor test is on, so that runs of commands with the same kind of
    // clipping do not toggle it. It starts false because OnBeginFrame and OnBeginView leave the
    // test off.
    bool scissor = false;
    for (const UiDrawCommand& c : batch.commands) {
        if (c.indexCount == 0)
            continue;
        // The rectangle is x, y, width, height. On a 600 pixel high framebuffer, y 10 and height
        // 50 give a GL bottom edge of 600 - 60 = 540.
        if (c.clip) {
            if (c.clipRect.z <= 0 || c.clipRect.w <= 0)
                continue; // clipped away entirely
            if (!scissor) {
                glEnable(GL_SCISSOR_TEST);
                scissor = true;
            }
            // Clip rectangles count from the top; GL's scissor from the bottom.
            glScissor(c.clipRect.x, size.y - (c.clipRect.y + c.clipRect.w), c.clipRect.z, c.clipRect.w);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        Bind(c.texture ? *c.texture : *Texture::White());
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
    }
    // A last command with clipping would otherwise leave the test on and cut off whatever is drawn
    // next.
    if (scissor)
        glDisable(GL_SCISSOR_TEST);

    RestoreSceneState();
}

// Shows the frame, then leaves blending off and depth writes on. OnBeginFrame turns the depth mask
// on without looking at m_blendEnabled, so the flag must be false by then for the first
// transparent material to turn the mask off again.
void GlRenderer::OnPresent() {
    m_window.SwapBuffers();
    if (m_blendEnabled) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        m_blendEnabled = false;
    }
}

// Copies the back buffer into an image with the top row first, or returns nothing when the
// framebuffer has no size. Call it before OnPresent: after a swap the back buffer's contents are
// no longer certain.
std::optional<Image> GlRenderer::ReadPixels() {
    const glm::ivec2 size = FramebufferSize();
    Image img(size.x, size.y);
    if (img.Empty())
        return std::nullopt;
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, to fit the image's pixel array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
    img.FlipRows(); // GL's first row is the bottom one
    // Blending also changes the alpha stored in the framebuffer. Setting every fourth byte, from
    // index 3 on, to 255 keeps the picture from coming out partly see-through.
    for (std::size_t i = 3; i < img.Pixels().size(); i += 4)
        img.Pixels()[i] = 255;
    return img;
}

} // namespace engine
