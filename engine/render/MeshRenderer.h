#pragma once
// Draws a mesh at its object's transform, one material per sub-mesh. The mesh is shared (several
// renderers may draw the same one); EditMeshData changes it for all of them.
//
// Templates and scenes can describe a simple mesh by fields: "shape" ("Box", "Sphere" or "Quad"),
// "size" and "color", plus an optional "texture" resource; it is built when the component wakes.
// "shape": "Boxes" builds a box-built model as one vertex-coloured mesh (one draw) from "boxes", a
// flat list of 10 numbers a box: centre x, y, z, size x, y, z (metres, the object's local space),
// colour r, g, b, a. A malformed list (length not a multiple of 10, a number not finite, more than
// 4096 boxes) is logged and the whole shape ignored; "color" tints the model, "size" is not used.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    // The mesh's CPU data, for tools and colliders; null without a mesh.
    const MeshData* GetMeshData() const { return m_mesh ? &m_mesh->Data() : nullptr; }
    // Write access to the shared mesh (made empty first if there is none); the GPU copy follows.
    MeshData& EditMeshData();

    std::vector<std::shared_ptr<Material>> materials;
    // The first material (created white when there is none).
    Material& GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { materials.assign(1, std::move(material)); }

    // The mesh's bounds in world space; invalid without a mesh.
    Bounds WorldBounds() const;

    // Every live renderer (enabled or not), in creation order.
    static const std::vector<MeshRenderer*>& All();

    // Fields of a mesh described by shape.
    std::string shape;
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
    ResourceRef texture;
    std::vector<float> boxes; // for shape "Boxes"

    void DeclareFields(FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "MeshRenderer"; }

protected:
    void Awake() override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
