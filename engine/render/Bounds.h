#pragma once
// An axis-aligned box: the bounding volume the renderer culls with.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool valid = false; // false for an empty set of points

    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {lo, hi, true}; }
    static Bounds FromPoints(std::span<const glm::vec3> points);

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const glm::vec3& point) const;
    // The box around this box's eight corners after `matrix` (a model matrix).
    Bounds Transformed(const glm::mat4& matrix) const;
};

} // namespace engine
