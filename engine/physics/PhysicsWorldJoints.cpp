// PhysicsWorld: joints between bodies (rag-doll limbs).
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

void PhysicsWorld::Impl::RemoveJointRec(JointRec& j) {
    world.removeConstraint(j.constraint.get());
    for (BodyRec* b : {j.a, j.b})
        if (b)
            b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), j.id), b->joints.end());
}

namespace {

// Limits in degrees to radians; a limit that is not a number is 0.
float Radians(float degrees, float lowest) {
    return Finite(degrees) ? std::clamp(degrees, lowest, 180.0f) * SIMD_PI / 180.0f : 0.0f;
}

} // namespace

PhysicsWorld::Id PhysicsWorld::AddJoint(const JointDesc& desc) {
    Impl& w = *impl_;
    BodyRec* a = w.FindBody(desc.bodyA);
    BodyRec* b = desc.bodyB == kNone ? nullptr : w.FindBody(desc.bodyB);
    if (!a || (desc.bodyB != kNone && !b) || a == b) {
        log::Warning(kChannel, "joint between unknown bodies {} and {} refused", desc.bodyA, desc.bodyB);
        return kNone;
    }
    if (!Finite(desc.anchor) || !Finite(desc.axis) ||
        (desc.hasRestPose && (!Finite(desc.restPosition) || !Finite(desc.restRotation)))) {
        log::Warning(kChannel, "joint with non-finite values refused");
        return kNone;
    }
    glm::vec3 axis = glm::length(desc.axis) > 1e-6f ? glm::normalize(desc.axis) : glm::vec3(0, 1, 0);
    // The cone-twist frame twists about its X axis, the hinge frame turns about its Z axis.
    btVector3 dir = ToBt(axis);
    btQuaternion q = desc.kind == JointKind::Hinge
                         ? RotationFromY(dir) * btQuaternion(btVector3(1, 0, 0), -SIMD_HALF_PI)
                         : RotationFromY(dir) * btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI);
    btTransform frame(q, ToBt(desc.anchor));
    const btTransform& poseA = a->rb->getWorldTransform();
    btTransform inA = poseA.inverse() * frame;
    btTransform inB = frame;
    if (b) {
        // bodyB where the rest pose puts it relative to bodyA (or where it is now).
        btTransform poseB = desc.hasRestPose ? poseA * MakeTransform(desc.restPosition, desc.restRotation)
                                             : b->rb->getWorldTransform();
        inB = poseB.inverse() * frame;
    }
    auto rec = std::make_unique<JointRec>();
    rec->id = w.nextId++;
    rec->a = a;
    rec->b = b;
    if (desc.kind == JointKind::Hinge) {
        // Measured from B's frame, Bullet's hinge angle is A's turn relative to B.
        std::unique_ptr<btHingeConstraint> hinge =
            b ? std::make_unique<btHingeConstraint>(*a->rb, *b->rb, inA, inB, false)
              : std::make_unique<btHingeConstraint>(*a->rb, inA, false);
        float lower = Radians(desc.lowerLimitDegrees, -180.0f),
              upper = Radians(desc.upperLimitDegrees, -180.0f);
        if (lower > upper)
            std::swap(lower, upper);
        hinge->setLimit(lower, upper);
        // Bullet's frame-offset solver stops a hinge that starts a hair outside a limit (a knee
        // resting straight at its limit) from turning away from it; the classic one does not.
        hinge->setUseFrameOffset(false);
        rec->constraint = std::move(hinge);
    } else {
        std::unique_ptr<btConeTwistConstraint> cone =
            b ? std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, inA, inB)
              : std::make_unique<btConeTwistConstraint>(*a->rb, inA);
        float swing = Radians(desc.swingLimitDegrees, 0.0f);
        cone->setLimit(swing, swing, Radians(desc.twistLimitDegrees, 0.0f));
        rec->constraint = std::move(cone);
    }
    w.world.addConstraint(rec->constraint.get(), true);
    a->joints.push_back(rec->id);
    if (b)
        b->joints.push_back(rec->id);
    Id id = rec->id;
    w.joints.emplace(id, std::move(rec));
    return id;
}

void PhysicsWorld::RemoveJoint(Id id) {
    Impl& w = *impl_;
    auto it = w.joints.find(id);
    if (it == w.joints.end())
        return;
    w.RemoveJointRec(*it->second);
    w.joints.erase(it);
}

bool PhysicsWorld::HasJoint(Id id) const {
    return impl_->joints.count(id) != 0;
}

} // namespace engine
