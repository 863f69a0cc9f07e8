/*
 * Collects coloured boxes into one list, measures the box around them and writes them as a flat
 * JSON number array. The other single-box methods convert their arguments to a centre and a size
 * and end in Add, so what Add does to a size holds for them too.
 */
#include "tools/model-gen/BoxModel.h"

#include "tools/model-gen/JsonNumbers.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <nlohmann/json.hpp>

namespace modelgen {

void BoxModel::Add(glm::vec3 center, glm::vec3 size, glm::vec4 color) {
    // AddSpan and AddAlongZ pass a negative size when their ends come in reverse order; abs keeps
    // Min from exceeding Max.
    m_boxes.push_back({center, glm::abs(size), color});
}

void BoxModel::AddSpan(glm::vec3 a, glm::vec3 b, glm::vec4 color) {
    Add((a + b) * 0.5f, b - a, color);
}

void BoxModel::AddAlongZ(float x, float y, float width, float height, float z0, float z1, glm::vec4 color) {
    Add({x, y, (z0 + z1) * 0.5f}, {width, height, z1 - z0}, color);
}

void BoxModel::AddMirrored(glm::vec3 center, glm::vec3 size, glm::vec4 color) {
    Add(center, size, color);
    // Without this test a centred box would be stored twice in the same place.
    if (std::abs(center.x) > 1e-6f)
        Add({-center.x, center.y, center.z}, size, color);
}

void BoxModel::Append(const BoxModel& other) {
    m_boxes.insert(m_boxes.end(), other.m_boxes.begin(), other.m_boxes.end());
}

glm::vec3 BoxModel::Min() const {
    if (m_boxes.empty())
        return glm::vec3(0.0f);
    // Starting from a real box instead of zero keeps the origin out of the bounds.
    glm::vec3 low = m_boxes.front().Min();
    for (const Box& box : m_boxes)
        low = glm::min(low, box.Min());
    return low;
}

glm::vec3 BoxModel::Max() const {
    if (m_boxes.empty())
        return glm::vec3(0.0f);
    glm::vec3 high = m_boxes.front().Max();
    for (const Box& box : m_boxes)
        high = glm::max(high, box.Max());
    return high;
}

nlohmann::json BoxModel::BoxesField() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Box& box : m_boxes) {
        for (int i = 0; i < 3; ++i)
            out.push_back(Metres(box.center[i]));
        for (int i = 0; i < 3; ++i)
            out.push_back(Metres(box.size[i]));
        for (int i = 0; i < 4; ++i)
            out.push_back(Unit(std::clamp(box.color[i], 0.0f, 1.0f)));
    }
    return out;
}

} // namespace modelgen
