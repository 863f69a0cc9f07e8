#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // Gribb & Hartmann: rows of the matrix combined; glm stores columns, so row i is m[c][i].
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f.m_planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : f.m_planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f)
            p /= len;
    }
    return f;
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const glm::vec4& p : m_planes)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f)
            return false;
    return true;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    if (!bounds.valid)
        return false;
    for (const glm::vec4& p : m_planes) {
        // The box corner farthest along the plane's normal.
        const glm::vec3 corner(p.x >= 0.0f ? bounds.max.x : bounds.min.x,
                               p.y >= 0.0f ? bounds.max.y : bounds.min.y,
                               p.z >= 0.0f ? bounds.max.z : bounds.min.z);
        if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f)
            return false;
    }
    return true;
}

} // namespace engine
