#pragma once
// One thing to draw: a mesh, the materials of its sub-meshes and where it stands.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <span>

namespace engine {

struct DrawItem {
    const Mesh* mesh = nullptr;
    // Sub-mesh i uses materials[i]; sub-meshes past the end reuse the last one; none draws white.
    std::span<const std::shared_ptr<Material>> materials;
    glm::mat4 model{1.0f};
    // A body of several moving parts in one call (the mesh's MeshData::parts say which part each
    // vertex belongs to): part p is placed by parts[p], a world matrix (`model` is then not used),
    // and tinted by partColors[p]; the mesh's first sub-mesh is drawn with the first material. At
    // most kMaxParts parts; a part with a zero matrix is not seen.
    static constexpr std::size_t kMaxParts = 16;
    std::span<const glm::mat4> parts{};
    std::span<const glm::vec4> partColors{};
    // When not empty: only these runs of the first sub-mesh's indices are drawn (first index, count).
    std::span<const glm::uvec2> indexRuns{};
};

} // namespace engine
