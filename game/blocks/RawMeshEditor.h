#pragma once
// A mesh tool for the scene editor: Export captures the mesh of the object's MeshRenderer into
// plain lists (vertices, normals, first UV channel, the first sub-mesh's triangles), which can then
// be edited as fields; Import writes them back into a mesh named after a running counter and
// gives it to the renderer. Lists that do not make a valid mesh are refused, never written.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace game {

class RawMeshEditor : public engine::Component {
public:
    std::vector<glm::vec3> pos;
    std::vector<glm::vec3> normal;
    std::vector<glm::vec2> uv;
    std::vector<int> triangles;
    std::shared_ptr<engine::Mesh> mesh;
    int index = 0;

    // False (and a warning) when the object has no MeshRenderer with a mesh.
    bool Export();
    // False (and a warning) when the lists do not make a valid mesh or there is no MeshRenderer.
    bool Import();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RawMeshEditor"; }
};

} // namespace game
