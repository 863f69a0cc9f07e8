#pragma once
// A static triangle mesh (the block arena: one per chunk, from the meshes the renderer draws).
// On an object with a Rigidbody it rides along with the body but takes no part in its dynamics.

#include "engine/physics/Collider.h"
#include "engine/render/MeshData.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // Copies the triangles of every sub-mesh; an empty mesh leaves the collider out of the world.
    void SetMesh(const MeshData& mesh);
    std::size_t TriangleCount() const { return shape_.indices.size() / 3; }

protected:
    ColliderShape MakeShape() const override;

private:
    ColliderShape shape_ = ColliderShape::Mesh(MeshData{});
};

} // namespace engine
