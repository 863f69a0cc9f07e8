/*
 * Answers scene queries by passing them to the world of the current physics system and translating
 * the ids that come back into components. A query fetches the system, turns mask and trigger
 * choice into a filter, runs, and has its result mapped through the system's id tables. Gravity
 * and the layer matrix are stored in that world, so they belong to one system. The trigger default
 * is a variable of this file instead, and keeps its value when systems come and go.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

bool queriesHitTriggers = true;

// Resolves UseGlobal here, at the time of the query, so the world gets either Collide or Ignore
// from that setting. An explicit choice by the caller passes through unchanged.
QueryFilter MakeFilter(LayerMask mask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.mask = mask;
    if (triggers == QueryTriggerInteraction::UseGlobal)
        triggers = queriesHitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    f.triggers = triggers;
    return f;
}

// Point, normal and distance come straight from the world and are filled in even when the
// collider's id no longer leads to a component; the handles then keep their defaults. Callers
// should test hit.collider before using it.
RaycastHit ToHit(const PhysicsSystem& sys, const PhysicsWorld::Hit& h) {
    RaycastHit hit;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    if (Collider* c = sys.ColliderOf(h.collider)) {
        hit.collider = c->GetHandleAs<Collider>();
        hit.gameObject = c->GetGameObject().GetHandle();
        hit.rigidbody = c->AttachedRigidbody();
    }
    // The collider's own link to its body comes first; the body id reported by the world is the
    // fallback when that link is empty or the collider was not found.
    if (!hit.rigidbody)
        if (Rigidbody* rb = sys.BodyOf(h.body))
            hit.rigidbody = rb->GetHandleAs<Rigidbody>();
    return hit;
}

// Drops ids without a live component, so the result can be shorter than the world's list but holds
// no null pointers.
std::vector<Collider*> ToColliders(const PhysicsSystem& sys, const std::vector<PhysicsWorld::Id>& ids) {
    std::vector<Collider*> out;
    for (auto id : ids)
        if (Collider* c = sys.ColliderOf(id))
            out.push_back(c);
    return out;
}

} // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys)
        return false;
    auto h = sys->World().Raycast(origin, direction, maxDistance, MakeFilter(mask, triggers));
    if (!h)
        return false;
    // The caller's hit is written only on success; after a miss it still holds whatever it held
    // before.
    hit = ToHit(*sys, *h);
    return true;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys)
        return out;
    // Keeps the world's order, which is nearest first.
    for (const auto& h : sys->World().RaycastAll(origin, direction, maxDistance, MakeFilter(mask, triggers)))
        out.push_back(ToHit(*sys, h));
    return out;
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    glm::vec3 d = end - start;
    float len = glm::length(d);
    // Rejects coinciding points, which would mean dividing by zero below, and NaN or infinite
    // lengths.
    if (!std::isfinite(len) || len <= 0.0f)
        return false;
    // The length doubles as the maximum distance, so nothing beyond the end point is reported.
    // From (0,0,0) to (3,0,4), the ray runs along (0.6,0,0.8) for 5 units.
    return Raycast(start, d / len, hit, len, mask, triggers);
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, mask, triggers);
}

bool Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                         const GameObject* ignore) {
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys)
        return false;
    QueryFilter filter = MakeFilter(mask, triggers);
    // The skip test maps each candidate id back to its collider and compares transforms, as the
    // world knows nothing of the scene hierarchy. An id without a component is not skipped. The
    // lambda holds a reference to the ignored object's transform, so the filter must not outlive
    // this call.
    if (ignore)
        filter.skip = [sys, &root = ignore->GetTransform()](std::uint32_t id) {
            Collider* c = sys->ColliderOf(id);
            return c && c->GetTransform().IsChildOf(root);
        };
    auto h = sys->World().SphereCast(origin, radius, direction, maxDistance, filter);
    if (!h)
        return false;
    hit = ToHit(*sys, *h);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys)
        return {};
    return ToColliders(*sys, sys->World().OverlapSphere(center, radius, MakeFilter(mask, triggers)));
}

std::vector<Collider*> Physics::OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius,
                                               LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys)
        return {};
    return ToColliders(*sys, sys->World().OverlapCapsule(point0, point1, radius, MakeFilter(mask, triggers)));
}

bool Physics::CheckCapsule(glm::vec3 point0, glm::vec3 point1, float radius, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = PhysicsSystem::Current();
    // Without a system the capsule counts as touching nothing.
    return sys && sys->World().CheckCapsule(point0, point1, radius, MakeFilter(mask, triggers));
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world stores whether a pair collides, the opposite of the flag here, hence the negation.
    // Without a system the call has no effect, and a system created later starts with all pairs
    // colliding.
    if (PhysicsSystem* sys = PhysicsSystem::Current())
        sys->World().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsSystem* sys = PhysicsSystem::Current();
    // Without a system no pair is reported as ignored.
    return sys && !sys->World().GetLayerCollision(layer1, layer2);
}

glm::vec3 Physics::Gravity() {
    PhysicsSystem* sys = PhysicsSystem::Current();
    // Falls back to ordinary earth gravity, so callers get a usable vector before a system exists.
    return sys ? sys->World().Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(glm::vec3 gravity) {
    // Dropped when there is no system; it is not kept for the next one.
    if (PhysicsSystem* sys = PhysicsSystem::Current())
        sys->World().SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    return queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    queriesHitTriggers = hit;
}

} // namespace engine
