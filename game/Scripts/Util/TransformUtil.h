#pragma once
// Aim-direction arithmetic and child-list helpers.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace game {

class TransformUtil {
public:
    // dir (a direction) turned up by angleX degrees (the pitch stays within +-90) and sideways by
    // angleY degrees (positive turns +z towards +x). A zero dir counts as straight ahead.
    static glm::vec3 GetDirectionAfterRotationXY(const glm::vec3& dir, float angleX, float angleY);
    // direction tilted up by xAngle degrees about its own horizontal axis.
    static glm::vec3 RotateDirectionByX(const glm::vec3& direction, float xAngle);
    // Destroys every direct child of parent (at the end of the frame); the parent stays.
    static void DeleteAllChild(engine::Transform& parent);
    // The first descendant named childName, depth first in child order; null when none.
    static engine::Transform* RecursiveFindChild(const engine::Transform& parent, std::string_view childName);
};

} // namespace game
