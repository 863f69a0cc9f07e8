#include "engine/physics/MeshCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::SetMesh(const MeshData& mesh) {
    shape_ = ColliderShape::Mesh(mesh);
    // A mesh that was refused before may be usable now: start over.
    if (WorldId())
        ShapeChanged();
    else if (IsActiveAndEnabled())
        Reattach();
}

ColliderShape MeshCollider::MakeShape() const {
    return shape_;
}

} // namespace engine
