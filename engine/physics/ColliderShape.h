#pragma once
// The geometry of one collider, independent of any scene object: what a box, sphere, capsule or
// triangle-mesh collider hands to the physics world.

#include "engine/render/MeshData.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct ColliderShape {
    enum class Type { Box, Sphere, Capsule, Mesh };

    Type type = Type::Box;
    glm::vec3 center{0.0f};             // offset of the shape from its pose, in local (unscaled) units
    glm::vec3 size{1.0f};               // box: full extents
    float radius = 0.5f;                // sphere, capsule
    float height = 2.0f;                // capsule: total height including both caps, along local Y
    glm::vec3 scale{1.0f};              // the owner's scale, applied to everything above
    std::vector<glm::vec3> vertices;    // mesh
    std::vector<std::uint32_t> indices; // mesh: three per triangle

    static ColliderShape Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
    static ColliderShape Sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
    static ColliderShape Capsule(float radius, float height, glm::vec3 center = glm::vec3(0.0f));
    // All sub-meshes of `mesh` as one static triangle soup.
    static ColliderShape Mesh(const MeshData& mesh);
};

} // namespace engine
