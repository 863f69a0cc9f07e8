#pragma once
// Scene queries and settings on the current physics system (PhysicsSystem::Current()). With no
// system, every query finds nothing. Masks hold layers (Layers::GetMask); a collider is seen iff
// its own layer is in the mask. Distances are capped at PhysicsWorld::kMaxQueryDistance.

#include "engine/physics/Layers.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = Layers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        LayerMask mask = Layers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
               LayerMask mask = Layers::kDefaultRaycast,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit,
                         LayerMask mask = Layers::kDefaultRaycast,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask = Layers::kDefaultRaycast,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first contact of a sphere swept along direction (see PhysicsWorld.h for a sweep that
    // starts touching something, and for zero-length sweeps). Colliders on `ignore` and below it
    // (a shooter's own body parts) are not seen.
    static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = Layers::kDefaultRaycast,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                           const GameObject* ignore = nullptr);
    // Colliders touching the shape. The pointers are good until the end of the frame.
    static std::vector<Collider*>
    OverlapSphere(glm::vec3 center, float radius, LayerMask mask = Layers::kAll,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius, LayerMask mask = Layers::kAll,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether any collider on the mask's layers touches the capsule: the candidates are sorted out
    // by layer before any shape test, the search stops at the first, and nothing is allocated.
    static bool CheckCapsule(glm::vec3 point0, glm::vec3 point1, float radius, LayerMask mask = Layers::kAll,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer collision matrix of the current world.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);

    // What QueryTriggerInteraction::UseGlobal means; true by default (queries see triggers).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

} // namespace engine
