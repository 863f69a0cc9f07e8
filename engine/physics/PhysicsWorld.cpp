// PhysicsWorld: the Bullet world, gravity and the fixed step.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
    matrix.fill(Layers::kAll);
    pairFilter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(gravity);
    world.setForceUpdateAllAabbs(false); // asleep and static objects keep their bounds; moves update them
    // A moving object's bounds in the broadphase reach ahead along its motion, so that most steps
    // find them still inside and skip the tree update and its pair search.
    broadphase.m_prediction = 0.5f;
}

PhysicsWorld::Impl::~Impl() {
    // Bullet crashes at teardown when objects are still in the world: take everything out first.
    for (auto& [id, j] : joints)
        world.removeConstraint(j->constraint.get());
    joints.clear();
    for (auto& [id, c] : colliders)
        if (c->inWorld && c->object) {
            world.removeCollisionObject(c->object.get());
            c->inWorld = false;
        }
    for (auto& [id, b] : bodies)
        world.removeRigidBody(b->rb.get());
    colliders.clear();
    bodies.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->gravity);
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity))
        return;
    impl_->gravity = ToBt(gravity);
    impl_->world.setGravity(impl_->gravity);
    for (auto& [id, b] : impl_->bodies)
        impl_->ApplyGravity(*b);
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    w.events.clear();
    if (!(dt > 0.0f) || !Finite(dt))
        return;
    for (auto& [id, b] : w.bodies)
        if (b->kinematic && b->hasTarget) {
            b->rb->setWorldTransform(b->target);
            b->hasTarget = false;
        }
    for (auto& [id, b] : w.bodies) {
        b->preLinear = b->rb->getLinearVelocity();
        b->preAngular = b->rb->getAngularVelocity();
    }
    w.SyncFollowers();
    gDeactivationTime = w.deactivationTime; // Bullet keeps it in a global: every world sets its own
    w.world.stepSimulation(dt, 0, dt);
    w.SyncFollowers();
    w.CollectContacts();
}

const std::vector<PhysicsWorld::ContactEvent>& PhysicsWorld::Events() const {
    return impl_->events;
}

void PhysicsWorld::SetDeactivationTime(float seconds) {
    if (Finite(seconds) && seconds >= 0.0f)
        impl_->deactivationTime = seconds;
}

float PhysicsWorld::DeactivationTime() const {
    return impl_->deactivationTime;
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

} // namespace engine
