// PhysicsWorld: forces, torques and explosions on dynamic bodies.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

// Pushes and spins bodies found by id; an unknown id, a kinematic body or a non-finite input
// changes nothing. The mode decides how mass counts: forces add up in Bullet until a step uses
// them, impulses change velocity at once, and the two mass-free modes cancel mass or inertia or
// write the velocity directly. Explosions are turned into one central push through AddForce, and
// each applied push wakes the body.
void PhysicsWorld::AddForce(Id id, glm::vec3 force, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(force))
        return;
    btRigidBody& rb = *b->rb;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rb.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        rb.applyCentralForce(f * b->mass);
        break;
    case ForceMode::Impulse:
        rb.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
        break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(Id id, glm::vec3 force, glm::vec3 position, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(force) || !Finite(position))
        return;
    btRigidBody& rb = *b->rb;
    // Bullet wants the lever arm from the centre of mass, in world axes, not the world point.
    btVector3 rel = ToBt(position) - rb.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rb.applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        rb.applyForce(f * b->mass, rel);
        break;
    case ForceMode::Impulse:
        rb.applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // With mass 4 and a change of 2, the impulse of 8 gives 8 / 4 = 2; off centre it adds spin
        // too.
        rb.applyImpulse(f * b->mass, rel);
        break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(Id id, glm::vec3 torque, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(torque))
        return;
    btRigidBody& rb = *b->rb;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        rb.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        rb.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
        break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddExplosionForce(Id id, float force, glm::vec3 center, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(force) || !Finite(center) || !Finite(radius) ||
        !Finite(upwardsModifier))
        return;
    glm::vec3 pos = ToGlm(b->rb->getCenterOfMassPosition());
    float dist = glm::length(pos - center);
    // A radius of zero or less means no limit and no fall-off.
    if (radius > 0.0f && dist > radius)
        return;
    // Only the push direction uses the lowered centre; the fall-off keeps the true distance.
    glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = pos - from;
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // Linear fall-off: radius 10 and distance 4 give 0.6.
    float scale = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    AddForce(id, dir * force * scale, mode);
}

} // namespace engine
