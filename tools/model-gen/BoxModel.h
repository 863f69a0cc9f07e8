#pragma once
// A model built of axis-aligned boxes in one object's space: what a MeshRenderer of shape "Boxes"
// draws in one go. Each box has a centre, a size (metres) and a vertex colour.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace modelgen {

struct Box {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec4 color{1.0f};

    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
};

class BoxModel {
public:
    // A box by its centre and size.
    void Add(glm::vec3 center, glm::vec3 size, glm::vec4 color);
    // A box by two opposite corners (in any order).
    void AddSpan(glm::vec3 a, glm::vec3 b, glm::vec4 color);
    // A box along Z: centred on (x, y) with the cross-section `width` x `height`, from z0 to z1.
    void AddAlongZ(float x, float y, float width, float height, float z0, float z1, glm::vec4 color);
    // The box and its mirror image across x = 0 (one box when it is centred on x = 0).
    void AddMirrored(glm::vec3 center, glm::vec3 size, glm::vec4 color);
    void Append(const BoxModel& other);

    const std::vector<Box>& Boxes() const { return m_boxes; }
    bool Empty() const { return m_boxes.empty(); }
    // Corners of the box around every box; zero when empty.
    glm::vec3 Min() const;
    glm::vec3 Max() const;

    // The "boxes" field of a MeshRenderer of shape "Boxes": 10 numbers a box (centre, size, rgba),
    // rounded to a tenth of a millimetre and a thousandth of a colour step.
    nlohmann::json BoxesField() const;

private:
    std::vector<Box> m_boxes;
};

} // namespace modelgen
