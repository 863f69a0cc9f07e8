/*
 * Turns aim directions by angles in degrees and walks the children of a transform. Both direction
 * functions normalise their input first and return a unit vector, so the input's length is lost.
 */
#include "game/Scripts/Util/TransformUtil.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace game {
namespace {

constexpr float kTiny = 1e-6f;

} // namespace

// Splits the direction into pitch and heading, adds the angles and rebuilds the vector. For (0, 0,
// 1) with angles 30 and 90, pitch becomes 30 and yaw 90, giving about (0.87, 0.5, 0).
glm::vec3 TransformUtil::GetDirectionAfterRotationXY(const glm::vec3& dir, float angleX, float angleY) {
    const float length = glm::length(dir);
    const glm::vec3 unit = length > kTiny ? dir / length : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec2 flat(unit.x, unit.z);
    // Rounding can push the length just above 1, where acos would return NaN.
    const float flatLength = std::min(glm::length(flat), 1.0f);
    float pitch = glm::degrees(std::acos(flatLength));
    if (unit.y < 0.0f)
        pitch = -pitch;
    const float p = glm::radians(std::clamp(pitch + angleX, -90.0f, 90.0f));
    // Signed angle from the flat direction to +z, counter-clockwise positive.
    const float heading = flatLength > kTiny ? glm::degrees(std::atan2(flat.x, flat.y)) : 0.0f;
    const float yaw = glm::radians(heading + angleY);
    const float horizontal = std::cos(p);
    return {horizontal * std::sin(yaw), std::sin(p), horizontal * std::cos(yaw)};
}

glm::vec3 TransformUtil::RotateDirectionByX(const glm::vec3& direction, float xAngle) {
    const float length = glm::length(direction);
    const glm::vec3 forward = length > kTiny ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    // A vertical direction has no horizontal axis of its own, so +x is used.
    right = glm::length(right) > kTiny ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = glm::cross(forward, right);
    const float a = glm::radians(xAngle);
    // Nothing is clamped here: (0, 0, 1) tilted by 120 passes the vertical and gives about (0,
    // 0.87, -0.5).
    return std::cos(a) * forward + std::sin(a) * up;
}

void TransformUtil::DeleteAllChild(engine::Transform& parent) {
    // Counting upwards works because destruction waits for the end of the frame, so the list does
    // not shrink meanwhile.
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (engine::Transform* child = parent.GetChild(i))
            engine::Destroy(child->GetGameObject());
}

engine::Transform* TransformUtil::RecursiveFindChild(const engine::Transform& parent,
                                                     std::string_view childName) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::Transform* child = parent.GetChild(i);
        if (child == nullptr)
            continue;
        if (child->GetGameObject().GetName() == childName)
            return child;
        if (engine::Transform* found = RecursiveFindChild(*child, childName))
            return found;
    }
    return nullptr;
}

} // namespace game
