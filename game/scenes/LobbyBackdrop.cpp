/*
 * Advances an angle each frame and places its object on a circle around a centre point, facing
 * that point.
 */
#include "game/scenes/LobbyBackdrop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(LobbyBackdrop)

void LobbyBackdrop::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("centre", centre);
    visitor.Field("radius", radius);
    visitor.Field("height", height);
    visitor.Field("degreesPerSecond", degreesPerSecond);
    visitor.Field("angle", angle);
}

void LobbyBackdrop::LateUpdate() {
    // The remainder keeps the angle small, so float precision does not fade in a long session. At
    // 3 degrees per second a round takes 120 seconds.
    angle = std::fmod(angle + degreesPerSecond * engine::Time::Get().DeltaTime(), 360.0f);
    Place();
}

void LobbyBackdrop::Place() {
    const float radians = glm::radians(angle);
    engine::Transform& transform = GetGameObject().GetTransform();
    // Angle 0 lies on the +Z side of the centre and 90 on the +X side; height counts from the
    // centre, not from zero.
    transform.SetPosition(centre + glm::vec3(std::sin(radians) * radius, height, std::cos(radians) * radius));
    transform.LookAt(centre, glm::vec3(0.0f, 1.0f, 0.0f));
}

} // namespace game
