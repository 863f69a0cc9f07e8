/*
 * Grows boxes from points and carries them through matrices. The valid flag marks the empty box,
 * which contains nothing and stays empty when transformed.
 */
#include "engine/render/Bounds.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace engine {

Bounds Bounds::FromPoints(std::span<const glm::vec3> points) {
    Bounds b;
    for (const glm::vec3& p : points)
        b.Encapsulate(p);
    return b;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    // The first point replaces both corners; growing from their zero defaults would pull the
    // origin into the box.
    if (!valid) {
        min = max = point;
        valid = true;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Bounds::Encapsulate(const Bounds& other) {
    if (!other.valid)
        return;
    Encapsulate(other.min);
    Encapsulate(other.max);
}

bool Bounds::Contains(const glm::vec3& point) const {
    return valid && point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
           point.y <= max.y && point.z <= max.z;
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    if (!valid)
        return {};
    // Centre and half-extents form (Arvo): exact for the box of the transformed corners.
    const glm::vec3 c = Center();
    const glm::vec3 e = Size() * 0.5f;
    const glm::vec3 nc = glm::vec3(matrix * glm::vec4(c, 1.0f));
    glm::vec3 ne(0.0f);
    // Each output axis sums the absolute reach of the three input axes: half-extents (1, 2, 3)
    // turned 90 degrees about Z become (2, 1, 3).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            ne[row] += glm::abs(matrix[col][row]) * e[col];
    return FromMinMax(nc - ne, nc + ne);
}

} // namespace engine
