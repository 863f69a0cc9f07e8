#pragma once
// A mesh the renderer draws: `MeshData` on the CPU, uploaded to the GPU on first draw and again after
// each edit. Each sub-mesh is drawn with its own material.

#include "engine/render/Bounds.h"
#include "engine/render/MeshData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(MeshData data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<Mesh> Create(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }

    const MeshData& Data() const { return m_data; }
    // Write access; the bounds, the checks and the GPU copy follow the change.
    MeshData& EditData();
    void SetData(MeshData data);
    // Meshes that change often (rebuilt chunks) ask the GPU for a buffer suited to updates.
    void SetDynamic(bool dynamic) { m_dynamic = dynamic; }
    bool Dynamic() const { return m_dynamic; }
    std::uint64_t Version() const { return m_version; }

    const Bounds& LocalBounds() const;
    // True when every index names a vertex, every sub-mesh is whole triangles and every per-vertex
    // array is empty or as long as the positions. An invalid mesh is never drawn.
    bool IsValid() const;
    // One more than the highest MeshData::parts index (0 without parts).
    std::size_t PartCount() const;
    std::size_t SubmeshCount() const { return m_data.submeshes.size(); }
    std::size_t TriangleCount() const;
    std::size_t TriangleCount(std::size_t submesh) const;

    // GPU side, managed by the GL renderer.
    struct GpuState {
        std::uint32_t vao = 0, vbo = 0, ebo = 0;
        std::uint64_t context = 0;
        std::uint64_t version = 0;
        std::vector<std::uint32_t> firstIndex; // where each sub-mesh starts in the index buffer
    };
    GpuState& Gpu() const { return m_gpu; }
    void ReleaseGpu() const;

private:
    void Refresh() const;

    MeshData m_data;
    bool m_dynamic = false;
    std::uint64_t m_version = 1;
    mutable std::uint64_t m_checkedVersion = 0;
    mutable Bounds m_bounds;
    mutable bool m_valid = false;
    mutable std::size_t m_partCount = 0;
    mutable GpuState m_gpu;
};

} // namespace engine
