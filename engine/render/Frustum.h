#pragma once
// The six planes of a view volume, for culling bounding boxes.

#include "engine/render/Bounds.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Frustum {
public:
    // Planes of an OpenGL view-projection matrix (clip space -w..w on every axis). Each plane is
    // (normal, d) with the normal pointing inside: dot(normal, p) + d >= 0 for points inside.
    static Frustum FromViewProjection(const glm::mat4& viewProjection);

    bool Contains(const glm::vec3& point) const;
    // False only when the box lies wholly outside one plane (conservative: may keep a few boxes
    // near the frustum's corners that a slower exact test would drop).
    bool Intersects(const Bounds& bounds) const;

    const std::array<glm::vec4, 6>& Planes() const { return m_planes; }

private:
    std::array<glm::vec4, 6> m_planes{};
};

} // namespace engine
