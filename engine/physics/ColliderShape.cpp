/*
 * Builds shape descriptions by filling in only the fields that belong to the chosen type and
 * leaving the rest, scale included, at their defaults.
 */
#include "engine/physics/ColliderShape.h"

namespace engine {

ColliderShape ColliderShape::Box(glm::vec3 size, glm::vec3 center) {
    ColliderShape s;
    s.type = Type::Box;
    s.size = size;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Sphere(float radius, glm::vec3 center) {
    ColliderShape s;
    s.type = Type::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Capsule(float radius, float height, glm::vec3 center) {
    ColliderShape s;
    s.type = Type::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Mesh(const MeshData& mesh) {
    ColliderShape s;
    s.type = Type::Mesh;
    s.vertices = mesh.positions;
    // Joins the submeshes into one index list without offsets, as their indices all refer to the
    // same positions: 6 and 3 indices become 9.
    for (const auto& sub : mesh.submeshes)
        s.indices.insert(s.indices.end(), sub.begin(), sub.end());
    return s;
}

} // namespace engine
