/*
 * Turns the plate about the vertical axis so that its +Z points away from the main camera. Start
 * looks the camera up once and keeps a handle; Face resolves that handle at every call and leaves
 * the rotation alone when it yields no camera.
 */
#include "game/characters/CharacterHUD.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/characters/MainCamera.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(CharacterHUD)

void CharacterHUD::Start() {
    engine::Camera* camera = MainCamera::Camera();
    if (camera == nullptr)
        return;
    _camera = camera->GetHandleAs<engine::Camera>();
    Face();
}

void CharacterHUD::Face() {
    engine::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    engine::Transform& plate = GetGameObject().GetTransform();
    const glm::vec3 position = plate.Position();
    glm::vec3 eye = camera->GetGameObject().GetTransform().Position();
    eye.y = position.y;
    // Looking along the plate's +Z reads it: +Z points away from the camera.
    const glm::vec3 away = position - eye;
    // A camera straight above or below gives no horizontal direction, so the last rotation stays.
    // The limit applies to the squared length: 1e-8 means 0.1 mm.
    if (glm::dot(away, away) < 1e-8f || !std::isfinite(away.x) || !std::isfinite(away.z))
        return;
    // With x first, a yaw of 0 means +Z. An offset of (3, 0, 0) gives 90 degrees, which turns +Z
    // onto +X.
    const float yaw = std::atan2(away.x, away.z);
    plate.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

} // namespace game
