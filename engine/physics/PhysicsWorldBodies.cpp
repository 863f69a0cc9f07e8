// PhysicsWorld: rigid bodies, their compound shape, mass, kinematic switch, drag and sleep.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

// Keeps one Bullet rigid body for each BodyRec and derives its shape, layers, mass and flags from
// that record. Creating a body, switching it to kinematic, changing its group and most collider
// edits end in RebuildBody, which takes the body out of the world, refills the compound, sets mass
// and gravity, and adds it again. That order matters, because inertia is read from the finished
// compound and gravity depends on the mass. Public calls look the body up by id; an unknown id
// changes nothing or gives a neutral value. Colliders with collision objects of their own follow
// through SyncFollowers.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    bool wasInWorld = b.rb->isInWorld();
    if (wasInWorld)
        world.removeRigidBody(b.rb.get());
    // Removing from the end leaves the other child indices alone. The compound does not own the
    // child shapes; they stay with their colliders.
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.children.clear();
    b.layerBits = 0;
    for (ColliderRec* c : b.attached) {
        if (!c->enabled)
            continue;
        // Counted before the child test, so an enabled collider with its own object still adds its
        // layer. Layers 0 and 3 give bits 1 | 8 = 9.
        b.layerBits |= Layers::Bit(c->layer);
        if (!c->IsCompoundChild())
            continue;
        b.compound->addChildShape(c->pose * c->offset, c->shape.get());
        // Pushed in step with addChildShape, so children[i] is the collider behind compound child
        // i.
        b.children.push_back(c);
    }
    b.rb->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&b.empty)
                                               : static_cast<btCollisionShape*>(b.compound.get()));
    ApplyMassAndFlags(b);
    // A zero group would fail every group-and-mask test, so a body without layers enters with 1.
    // Mask -1 has all bits set and leaves the choice to PairAllowed.
    world.addRigidBody(b.rb.get(), b.layerBits ? static_cast<int>(b.layerBits) : 1, -1);
    // After the mass, since setGravity turns the acceleration into a force with the mass set at
    // that moment.
    ApplyGravity(b);
    // Children changed: rebuild the collision pairs of the body.
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(),
                                                                          &dispatcher);
}

// Pushes the record's kinematic switch and mass into Bullet. Expects children and compound to be
// up to date, because the inertia comes from them; SetMass calls it alone as the shape stays the
// same.
void PhysicsWorld::Impl::ApplyMassAndFlags(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means zero inverse mass, so contacts cannot push the body. The record keeps
        // its mass for the way back to dynamic.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Without children the body takes the inertia of a solid unit cube, m/6 on each axis: mass
        // 3 gives 0.5. Bullet reads zero inertia as unable to turn.
        if (b.children.empty())
            inertia.setValue(b.mass / 6.0f, b.mass / 6.0f, b.mass / 6.0f);
        else
            b.compound->calculateLocalInertia(b.mass, inertia);
        rb.setMassProps(b.mass, inertia);
        // setActivationState does not leave DISABLE_DEACTIVATION, so the state left from kinematic
        // time has to be forced; otherwise the body could not fall asleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION)
            rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    ApplyConstraints(b);
}

// A frozen axis gets factor 0, a free one 1: with only kFreezePositionY set, the linear factor is
// (1, 0, 1).
void PhysicsWorld::Impl::ApplyConstraints(BodyRec& b) {
    auto f = [&](std::uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
    b.rb->setLinearFactor(btVector3(f(kFreezePositionX), f(kFreezePositionY), f(kFreezePositionZ)));
    b.rb->setAngularFactor(btVector3(f(kFreezeRotationX), f(kFreezeRotationY), f(kFreezeRotationZ)));
}

void PhysicsWorld::Impl::ApplyGravity(BodyRec& b) {
    b.rb->setGravity(b.useGravity ? gravity : btVector3(0, 0, 0));
}

// Carries each body's pose over to attached colliders that have their own object; compound
// children have none and move with the body. Objects outside the world get the pose too, but have
// no broadphase box to update.
void PhysicsWorld::Impl::SyncFollowers() {
    for (auto& [id, b] : bodies)
        for (ColliderRec* c : b->attached)
            if (c->object) {
                c->object->setWorldTransform(WorldTransformOf(*c));
                if (c->inWorld)
                    world.updateSingleAabb(c->object.get());
            }
}

PhysicsWorld::Id PhysicsWorld::AddBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    if (!Finite(desc.position)) {
        log::Warning(kChannel, "body with non-finite position refused");
        return kNone;
    }
    auto rec = std::make_unique<BodyRec>();
    rec->id = w.nextId++;
    rec->compound = std::make_unique<btCompoundShape>(true);
    // Zero, negative or non-finite mass falls back to 1, since a dynamic body needs a positive
    // one.
    rec->mass = Finite(desc.mass) && desc.mass > 0.0f ? desc.mass : 1.0f;
    rec->kinematic = desc.kinematic;
    rec->useGravity = desc.useGravity;
    rec->user = desc.user;
    // No motion state is given, so the pose is read straight from the rigid body. Inertia is left
    // out here because RebuildBody computes it.
    btRigidBody::btRigidBodyConstructionInfo info(rec->mass, nullptr, &rec->empty);
    info.m_startWorldTransform = MakeTransform(desc.position, desc.rotation);
    rec->rb = std::make_unique<btRigidBody>(info);
    rec->rb->setUserIndex(kTagBody);
    // Classify picks the record type by the user index before it casts this pointer. The record
    // lives on the heap, so the address holds after the move into the map.
    rec->rb->setUserPointer(rec.get());
    rec->rb->setFlags(rec->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    BodyRec& b = *rec;
    w.bodies.emplace(b.id, std::move(rec));
    // Must follow the emplace, as SetDrag finds the body by id.
    SetDrag(b.id, desc.drag, desc.angularDrag);
    w.RebuildBody(b);
    return b.id;
}

// Removes the body but keeps its colliders, which stay where they are as colliders without a body.
void PhysicsWorld::RemoveBody(Id id) {
    Impl& w = *impl_;
    BodyRec* b = w.FindBody(id);
    if (!b)
        return;
    // Runs over a copy so the list may change meanwhile. Joints go first because Bullet
    // constraints refer to their bodies.
    for (Id j : std::vector<Id>(b->joints))
        RemoveJoint(j);
    std::vector<ColliderRec*> attached = b->attached;
    btTransform bodyPose = b->rb->getWorldTransform();
    w.world.removeRigidBody(b->rb.get());
    b->attached.clear();
    b->children.clear();
    for (ColliderRec* c : attached) {
        w.ForgetPairs(c->id);
        // Turns the body-relative pose into a world pose: body at x = 10 and collider at x = 2
        // give x = 12 without rotation. The body link is cleared before RefreshObject, or the body
        // pose would be applied twice.
        c->pose = bodyPose * c->pose;
        c->body = nullptr;
        w.RefreshObject(*c);
    }
    w.bodies.erase(id);
}

bool PhysicsWorld::HasBody(Id id) const {
    return impl_->FindBody(id) != nullptr;
}

std::uint64_t PhysicsWorld::BodyUser(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? b->user : 0;
}

glm::vec3 PhysicsWorld::BodyPosition(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::BodyRotation(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getWorldTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Teleports the body and leaves its velocity alone. A non-finite position is ignored.
void PhysicsWorld::SetBodyPose(Id id, glm::vec3 position, glm::quat rotation) {
    Impl& w = *impl_;
    BodyRec* b = w.FindBody(id);
    if (!b || !Finite(position))
        return;
    btTransform t = MakeTransform(position, rotation);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    // A teleport replaces any target left by MoveKinematic.
    b->hasTarget = false;
    if (!b->kinematic)
        b->rb->activate(true);
    if (b->rb->isInWorld())
        w.world.updateSingleAabb(b->rb.get());
    w.SyncFollowers();
}

// For a kinematic body this only stores a target, so BodyPosition still returns the old pose right
// after the call. A dynamic body is teleported at once.
void PhysicsWorld::MoveKinematic(Id id, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || !Finite(position))
        return;
    if (!b->kinematic) {
        SetBodyPose(id, position, rotation);
        return;
    }
    b->target = MakeTransform(position, rotation);
    b->hasTarget = true;
}

glm::vec3 PhysicsWorld::Velocity(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(Id id, glm::vec3 v) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(v))
        return;
    // The factor zeroes frozen axes: with Y frozen, (3, 4, 5) becomes (3, 0, 5).
    b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(Id id, glm::vec3 v) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic || !Finite(v))
        return;
    b->rb->setAngularVelocity(ToBt(v) * b->rb->getAngularFactor());
    b->rb->activate(true);
}

void PhysicsWorld::SetKinematic(Id id, bool kinematic) {
    Impl& w = *impl_;
    BodyRec* b = w.FindBody(id);
    if (!b || b->kinematic == kinematic)
        return;
    b->kinematic = kinematic;
    b->hasTarget = false;
    w.RebuildBody(*b);
}

bool PhysicsWorld::IsKinematic(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b && b->kinematic;
}

// On a kinematic body the new mass is only recorded; Bullet keeps zero until SetKinematic turns
// the body dynamic.
void PhysicsWorld::SetMass(Id id, float mass) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || !Finite(mass) || mass <= 0.0f)
        return;
    b->mass = mass;
    impl_->ApplyMassAndFlags(*b);
}

float PhysicsWorld::Mass(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetUseGravity(Id id, bool use) {
    BodyRec* b = impl_->FindBody(id);
    if (!b)
        return;
    b->useGravity = use;
    impl_->ApplyGravity(*b);
    // A body asleep in mid-air would otherwise hang there after gravity is switched on.
    if (!b->kinematic)
        b->rb->activate(true);
}

bool PhysicsWorld::UsesGravity(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetDrag(Id id, float drag, float angularDrag) {
    BodyRec* b = impl_->FindBody(id);
    if (!b)
        return;
    // Drag d slows a body by the factor e^-d per second; Bullet's damping is the fraction lost per second.
    auto damping = [](float d) { return Finite(d) && d > 0.0f ? 1.0f - std::exp(-d) : 0.0f; };
    // Drag 1 gives 1 - e^-1, about 0.63, so some 37% of the speed is left after a second. Zero,
    // negative or non-finite drag gives no damping.
    b->rb->setDamping(damping(drag), damping(angularDrag));
}

void PhysicsWorld::SetConstraints(Id id, std::uint32_t constraints) {
    BodyRec* b = impl_->FindBody(id);
    if (!b)
        return;
    b->constraints = constraints & kFreezeAll;
    impl_->ApplyConstraints(*b);
}

std::uint32_t PhysicsWorld::Constraints(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b ? b->constraints : 0;
}

// One bad value rejects both, so the old pair of thresholds stays whole.
void PhysicsWorld::SetSleepThresholds(Id id, float linear, float angular) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || !Finite(linear) || !Finite(angular) || linear < 0.0f || angular < 0.0f)
        return;
    b->rb->setSleepingThresholds(linear, angular);
}

void PhysicsWorld::SetBodyGroup(Id id, std::uint32_t group) {
    Impl& w = *impl_;
    BodyRec* b = w.FindBody(id);
    if (!b || b->group == group)
        return;
    b->group = group;
    for (ColliderRec* c : b->attached)
        w.ForgetPairs(c->id);
    w.RebuildBody(*b); // back into the broadphase: its pairs are filtered again
    // Colliders with their own object take over the body's group when theirs is 0, so they have to
    // re-enter the broadphase as well.
    for (ColliderRec* c : b->attached)
        if (c->object)
            w.RefreshObject(*c);
}

bool PhysicsWorld::IsSleeping(Id id) const {
    BodyRec* b = impl_->FindBody(id);
    return b && !b->kinematic && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(Id id) {
    BodyRec* b = impl_->FindBody(id);
    if (!b || b->kinematic)
        return;
    // Cleared so that the body does not resume its old motion when something wakes it.
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Id id) {
    BodyRec* b = impl_->FindBody(id);
    if (b && !b->kinematic)
        b->rb->activate(true);
}

} // namespace engine
