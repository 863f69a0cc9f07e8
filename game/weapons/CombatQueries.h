#pragma once
// The scene queries of the fight: the view ray of a character's owner, the aim ray against the
// world and the hit zones ("Default" and "BodyPart", triggers never seen) that passes through the
// shooter's own body, and the layer rules of projectiles.

#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

#include <glm/vec3.hpp>
#include <optional>

namespace game {

class BaseCharacterEntity;
class BodyPart;

class CombatQueries {
public:
    // The layers shots and aim rays see.
    static std::uint32_t ShotMask();
    // The ray through a viewport point of the main camera; without a camera, along the character's
    // view pivot (or its body).
    static engine::Ray ViewRay(const BaseCharacterEntity& viewer, glm::vec3 viewportPoint);
    // The first collider along the ray that is not one of `shooter`'s own hit zones.
    static std::optional<engine::RaycastHit> AimRaycast(const BaseCharacterEntity& shooter, glm::vec3 origin,
                                                        glm::vec3 direction, float maxDistance);
    // The hit zone a collider stands for, or null.
    static BodyPart* BodyPartOf(const engine::RaycastHit& hit);
    // Projectiles (layer 10) fly through characters' capsules and each other; they touch the world
    // and the hit zones. Capsules pass through hit zones. Set once per physics world.
    static void ConfigureLayers();
};

} // namespace game
