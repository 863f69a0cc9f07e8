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

constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kFragmentSource = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform bool uVertexColors;
uniform bool uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUv) * uColor;
    if (uVertexColors)
        c *= vColor;
    if (c.a < uAlphaCutoff)
        discard;
    if (uLit) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing)
            n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    if (uFog) {
        float d = length(vWorldPos - uCameraPos);
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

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

constexpr std::size_t kFloatsPerVertex = 12; // position 3, normal 3, uv 2, colour 4

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window) {
    window.MakeCurrent();
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer(window));
    r->m_shader = Shader::Compile(kVertexSource, kFragmentSource);
    if (!r->m_shader)
        return nullptr;
    Shader& s = *r->m_shader;
    r->m_loc = {s.Location("uModel"),      s.Location("uViewProj"),  s.Location("uNormalMatrix"),
                s.Location("uMainTex"),    s.Location("uColor"),     s.Location("uVertexColors"),
                s.Location("uLit"),        s.Location("uLightDir"),  s.Location("uLightColor"),
                s.Location("uAmbient"),    s.Location("uCameraPos"), s.Location("uFog"),
                s.Location("uFogColor"),   s.Location("uFogStart"),  s.Location("uFogEnd"),
                s.Location("uAlphaCutoff")};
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
    s.Use();
    glUniform1i(r->m_loc.mainTex, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front triangles wind counter-clockwise about their outward normal; the view mirrors depth
    // (+Z forward becomes GL's -Z), so on screen they run clockwise.
    glFrontFace(GL_CW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return r;
}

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
}

void GlRenderer::OnBeginFrame() {
    m_shader->Use();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::OnBeginView(const RenderView& view) {
    CameraView cam = view.camera;
    cam.screenSize = FramebufferSize();
    m_view = view;
    m_view.camera = cam;
    const glm::ivec4 rect = cam.PixelRect();
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (view.clearColorBuffer) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepthBuffer) {
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0)
        glClear(mask);
    glDisable(GL_SCISSOR_TEST);

    const Lighting& l = view.lighting;
    const glm::mat4 vp = cam.ViewProjection();
    glm::vec3 dir = l.lightDirection;
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0, -1, 0);
    glUniformMatrix4fv(m_loc.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(m_loc.lightDir, 1, glm::value_ptr(dir));
    const glm::vec3 lc = l.lightColor * l.lightIntensity;
    glUniform3fv(m_loc.lightColor, 1, glm::value_ptr(lc));
    glUniform3fv(m_loc.ambient, 1, glm::value_ptr(l.ambient));
    glUniform3fv(m_loc.cameraPos, 1, glm::value_ptr(cam.position));
    glUniform1i(m_loc.fog, l.fog ? 1 : 0);
    glUniform3fv(m_loc.fogColor, 1, glm::value_ptr(l.fogColor));
    glUniform1f(m_loc.fogStart, l.fogStart);
    glUniform1f(m_loc.fogEnd, l.fogEnd);
}

bool GlRenderer::Upload(const Mesh& mesh) {
    Mesh::GpuState& g = mesh.Gpu();
    const std::uint64_t ctx = Window::LiveContext();
    if (g.context == ctx && g.version == mesh.Version() && g.vao != 0)
        return true;
    if (g.context != ctx)
        g = {}; // made under another context: its names mean nothing here
    const MeshData& d = mesh.Data();
    const std::size_t n = d.positions.size();
    std::vector<float> vertices(n * kFloatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &vertices[i * kFloatsPerVertex];
        const glm::vec3 p = d.positions[i];
        const glm::vec3 nr = d.normals.empty() ? glm::vec3(0, 1, 0) : d.normals[i];
        const glm::vec2 uv = d.uv.empty() ? glm::vec2(0) : d.uv[i];
        const glm::vec4 c = d.colors.empty() ? glm::vec4(1) : d.colors[i];
        const float row[kFloatsPerVertex] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::memcpy(v, row, sizeof(row));
    }
    std::vector<std::uint32_t> indices;
    g.firstIndex.clear();
    for (const auto& sub : d.submeshes) {
        g.firstIndex.push_back(static_cast<std::uint32_t>(indices.size()));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    const GLenum usage = mesh.Dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    const GLsizei stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    const GLint sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    g.context = ctx;
    g.version = mesh.Version();
    return true;
}

void GlRenderer::Bind(const Texture& texture) {
    Texture::GpuState& g = texture.Gpu();
    const std::uint64_t ctx = Window::LiveContext();
    if (g.context != ctx)
        g = {};
    if (g.id == 0)
        glGenTextures(1, &g.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version == texture.Version() && g.context == ctx)
        return;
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
    if (o.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = o.wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.context = ctx;
    g.version = texture.Version();
}

void GlRenderer::OnDrawSubmesh(const Mesh& mesh, std::size_t submesh, const Material& material,
                               const glm::mat4& model) {
    if (!Upload(mesh))
        return;
    Bind(material.mainTexture ? *material.mainTexture : *Texture::White());

    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(m_loc.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(m_loc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(m_loc.color, 1, glm::value_ptr(material.color));
    glUniform1i(m_loc.vertexColors, material.vertexColors ? 1 : 0);
    glUniform1i(m_loc.lit, material.lit ? 1 : 0);
    glUniform1f(m_loc.alphaCutoff, material.alphaCutoff);

    // A mirroring model matrix turns the winding inside out.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    const bool cull = !material.doubleSided;
    if (cull != m_cullEnabled) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        m_cullEnabled = cull;
    }
    const bool blend = material.Transparent();
    if (blend != m_blendEnabled) {
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glDepthMask(blend ? GL_FALSE : GL_TRUE);
        m_blendEnabled = blend;
    }

    const Mesh::GpuState& g = mesh.Gpu();
    glBindVertexArray(g.vao);
    const auto count = static_cast<GLsizei>(mesh.Data().submeshes[submesh].size());
    const std::size_t first = g.firstIndex[submesh];
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

void GlRenderer::PrepareWorldBuffers(std::size_t vertexCount) {
    const std::uint64_t ctx = Window::LiveContext();
    if (m_worldVao == 0 || m_worldContext != ctx) {
        glGenVertexArrays(1, &m_worldVao);
        glGenBuffers(1, &m_worldVbo);
        glGenBuffers(1, &m_worldEbo);
        m_worldContext = ctx;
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
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(WorldVertex, color)));
    }
    glBindVertexArray(m_worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_worldVbo);
    if (vertexCount > m_worldVertexCapacity) {
        m_worldVertexCapacity = std::max<std::size_t>(vertexCount, 2 * m_worldVertexCapacity);
        m_worldVertexCapacity = std::max<std::size_t>(m_worldVertexCapacity, 1024);
    }
    // Orphaning the old storage lets the driver keep drawing from it while this view's vertices go in.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_worldVertexCapacity * sizeof(WorldVertex)),
                 nullptr, GL_STREAM_DRAW);
    const std::size_t quads = vertexCount / 4;
    if (quads > m_worldQuadCapacity) {
        m_worldQuadCapacity = std::max<std::size_t>({quads, 2 * m_worldQuadCapacity, 256});
        std::vector<std::uint32_t> indices(m_worldQuadCapacity * 6);
        for (std::size_t q = 0; q < m_worldQuadCapacity; ++q) {
            const auto b = static_cast<std::uint32_t>(q * 4);
            const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&indices[q * 6], quad, sizeof(quad));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_worldEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
}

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
    int additive = -1;
    for (const WorldDrawCommand& c : batch.commands) {
        if (c.quadCount == 0)
            continue;
        const int add = c.blend == WorldBlend::Additive ? 1 : 0;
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
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(c.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    RestoreSceneState();
}

void GlRenderer::RestoreSceneState() {
    m_shader->Use();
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
    bool scissor = false;
    for (const UiDrawCommand& c : batch.commands) {
        if (c.indexCount == 0)
            continue;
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
    if (scissor)
        glDisable(GL_SCISSOR_TEST);

    RestoreSceneState();
}

void GlRenderer::OnPresent() {
    m_window.SwapBuffers();
    if (m_blendEnabled) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        m_blendEnabled = false;
    }
}

std::optional<Image> GlRenderer::ReadPixels() {
    const glm::ivec2 size = FramebufferSize();
    Image img(size.x, size.y);
    if (img.Empty())
        return std::nullopt;
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
    img.FlipRows(); // GL's first row is the bottom one
    for (std::size_t i = 3; i < img.Pixels().size(); i += 4)
        img.Pixels()[i] = 255;
    return img;
}

} // namespace engine
