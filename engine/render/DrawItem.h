#pragma once
// One thing to draw: a mesh, the materials of its sub-meshes and where it stands.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <memory>
#include <span>

namespace engine {

struct DrawItem {
    const Mesh* mesh = nullptr;
    // Sub-mesh i uses materials[i]; sub-meshes past the end reuse the last one; none draws white.
    std::span<const std::shared_ptr<Material>> materials;
    glm::mat4 model{1.0f};
};

} // namespace engine
