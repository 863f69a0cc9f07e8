/*
 * Guards mesh data with a version number that rises on each edit, and derives bounds, part count
 * and validity from it only when one of them is asked for. The results are cached in mutable
 * members, so const queries may do this work. GPU objects are released only while the context that
 * made them is live.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine {

Mesh::Mesh(MeshData data) : m_data(std::move(data)) {}

Mesh::~Mesh() {
    ReleaseGpu();
}

MeshData& Mesh::EditData() {
    // The version rises before the caller writes, so finish writing before querying the mesh;
    // later writes through a kept reference go unnoticed until the next edit call.
    ++m_version;
    return m_data;
}

void Mesh::SetData(MeshData data) {
    m_data = std::move(data);
    ++m_version;
}

void Mesh::Refresh() const {
    // Versions start at 1 and the checked one at 0, so the first query always does the work.
    if (m_checkedVersion == m_version)
        return;
    m_checkedVersion = m_version;
    m_bounds = Bounds::FromPoints(m_data.positions);
    const std::size_t n = m_data.positions.size();
    bool ok = (m_data.normals.empty() || m_data.normals.size() == n) &&
              (m_data.uv.empty() || m_data.uv.size() == n) &&
              (m_data.colors.empty() || m_data.colors.size() == n) &&
              (m_data.parts.empty() || m_data.parts.size() == n);
    m_partCount = 0;
    for (float p : m_data.parts) {
        // The negated range test also catches NaN, and it runs first so that the cast to int is in
        // range. Parts {0, 2, 1} pass and give a count of 3.
        if (!(p >= 0.0f && p < 256.0f) || p != static_cast<float>(static_cast<int>(p))) {
            ok = false;
            break;
        }
        m_partCount = std::max(m_partCount, static_cast<std::size_t>(p) + 1);
    }
    for (const FaceGroup& g : m_data.faceGroups)
        if (m_data.submeshes.size() != 1 || g.indexCount % 3 != 0 ||
            static_cast<std::size_t>(g.firstIndex) + g.indexCount > m_data.submeshes[0].size())
            ok = false;
    for (const auto& sub : m_data.submeshes) {
        if (sub.size() % 3 != 0)
            ok = false;
        for (std::uint32_t i : sub)
            if (i >= n) {
                ok = false;
                break;
            }
        if (!ok)
            break;
    }
    if (!ok) // once per edit: Refresh runs once for each version
        log::Warning("render", "mesh '{}' is malformed (indices or vertex arrays do not match); not drawn",
                     m_data.name);
    m_valid = ok;
}

const Bounds& Mesh::LocalBounds() const {
    Refresh();
    return m_bounds;
}

std::size_t Mesh::PartCount() const {
    Refresh();
    return m_partCount;
}

bool Mesh::IsValid() const {
    Refresh();
    return m_valid;
}

std::size_t Mesh::TriangleCount() const {
    std::size_t t = 0;
    for (const auto& sub : m_data.submeshes)
        t += sub.size() / 3;
    return t;
}

std::size_t Mesh::TriangleCount(std::size_t submesh) const {
    return submesh < m_data.submeshes.size() ? m_data.submeshes[submesh].size() / 3 : 0;
}

void Mesh::ReleaseGpu() const {
    // GL names mean something only in their own context; in another one the same numbers could
    // belong to other objects.
    if (m_gpu.context != 0 && m_gpu.context == Window::LiveContext()) {
        glDeleteVertexArrays(1, &m_gpu.vao);
        glDeleteBuffers(1, &m_gpu.vbo);
        glDeleteBuffers(1, &m_gpu.ebo);
    }
    m_gpu = {};
}

} // namespace engine
