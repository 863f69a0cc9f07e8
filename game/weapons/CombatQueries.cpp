/*
 * Answers what a shot or a look meets. ViewRay() gives the line of sight, AimRaycast() goes
 * through the hits along a ray and skips the shooter's own body parts, and BodyPartOf() tells a
 * hit zone from other geometry. ShotMask() limits the aim ray to two layers, and ConfigureLayers()
 * sets which layers ignore each other in collisions.
 */
#include "game/weapons/CombatQueries.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/BodyPart.h"

#include <glm/geometric.hpp>

namespace game {

std::uint32_t CombatQueries::ShotMask() {
    return engine::Layers::Bit(engine::Layers::kDefault) | engine::Layers::Bit(engine::Layers::kBodyPart);
}

// The main camera is used whoever the viewer is. Without one the ray starts at cameraParent, or at
// the character itself if that is unset, and viewportPoint is ignored.
engine::Ray CombatQueries::ViewRay(const BaseCharacterEntity& viewer, glm::vec3 viewportPoint) {
    if (engine::Camera* camera = engine::Camera::Main())
        return camera->ViewportPointToRay(viewportPoint);
    const engine::GameObject* pivot = viewer.cameraParent.Get();
    const engine::Transform& from =
        pivot != nullptr ? pivot->GetTransform() : viewer.GetGameObject().GetTransform();
    return engine::Ray{from.Position(), glm::normalize(from.Forward())};
}

BodyPart* CombatQueries::BodyPartOf(const engine::RaycastHit& hit) {
    engine::GameObject* object = hit.gameObject.Get();
    if (object == nullptr || object->GetTag() != BodyPart::kTag)
        return nullptr;
    return object->GetComponent<BodyPart>();
}

std::optional<engine::RaycastHit> CombatQueries::AimRaycast(const BaseCharacterEntity& shooter,
                                                            glm::vec3 origin, glm::vec3 direction,
                                                            float maxDistance) {
    // The first hit in RaycastAll's order that is not the shooter's own wins. If the hits are the
    // shooter's arm and then a wall, the arm is skipped and the wall is returned.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
             origin, direction, maxDistance, ShotMask(), engine::QueryTriggerInteraction::Ignore)) {
        const BodyPart* part = BodyPartOf(hit);
        if (part != nullptr && part->character.Get() == &shooter)
            continue;
        return hit;
    }
    return std::nullopt;
}

void CombatQueries::ConfigureLayers() {
    using engine::Layers;
    // Passing true turns collisions between the two layers off. The pair of kProjectile and
    // kBodyPart is not changed here.
    engine::Physics::IgnoreLayerCollision(Layers::kProjectile, Layers::kProjectile, true);
    engine::Physics::IgnoreLayerCollision(Layers::kProjectile, Layers::kPlayer, true);
    // Capsules walk through hit zones (a rag-doll on the floor does not trip anyone up).
    engine::Physics::IgnoreLayerCollision(Layers::kPlayer, Layers::kBodyPart, true);
}

} // namespace game
