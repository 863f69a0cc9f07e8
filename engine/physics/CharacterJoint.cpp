/*
 * Keeps one joint in the physics world in step with this component's fields. Enabling connects and
 * disabling disconnects, while FixedUpdate tries again whenever the joint is missing, which covers
 * bodies that join the world later. The joint id is valid only together with the serial of the
 * system that issued it, so both are checked before the id is used.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(CharacterJoint)

void CharacterJoint::SetConnectedBody(Handle<GameObject> body) {
    connected_ = body;
    // The old joint must go first, since Connect returns at once while one is still connected.
    Disconnect();
    if (IsActiveAndEnabled())
        Connect();
}

void CharacterJoint::SetAnchor(glm::vec3 anchor) {
    anchor_ = anchor;
    Disconnect();
    if (IsActiveAndEnabled())
        Connect();
}

void CharacterJoint::SetAxis(glm::vec3 axis) {
    axis_ = axis;
    Disconnect();
    if (IsActiveAndEnabled())
        Connect();
}

void CharacterJoint::SetLimits(float swingDegrees, float twistDegrees) {
    swingLimit_ = swingDegrees;
    twistLimit_ = twistDegrees;
    Disconnect();
    if (IsActiveAndEnabled())
        Connect();
}

bool CharacterJoint::IsConnected() const {
    PhysicsSystem* sys = PhysicsSystem::Current();
    return sys && sys->Serial() == serial_ && id_ && sys->World().HasJoint(id_);
}

void CharacterJoint::DeclareFields(FieldVisitor& visitor) {
    visitor.Field("connectedBody", connected_);
    visitor.Field("anchor", anchor_);
    visitor.Field("axis", axis_);
    visitor.Field("swingLimit", swingLimit_);
    visitor.Field("twistLimit", twistLimit_);
}

void CharacterJoint::OnEnable() {
    Connect();
}
void CharacterJoint::OnDisable() {
    Disconnect();
}

void CharacterJoint::FixedUpdate() {
    if (!IsConnected())
        Connect();
}

void CharacterJoint::Connect() {
    if (IsConnected())
        return;
    PhysicsSystem* sys = PhysicsSystem::Current();
    Rigidbody* own = GetGameObject().GetComponent<Rigidbody>();
    if (!sys || !own || !own->BodyId())
        return;
    PhysicsWorld::Id other = PhysicsWorld::kNone;
    // A generation of zero means no object was ever set, so the joint is tied to the world. A
    // handle that was set but no longer resolves must not fall through to that case, so it returns
    // and waits for a later fixed step.
    if (connected_.Id().generation != 0) {
        GameObject* go = connected_.Get();
        Rigidbody* rb = go ? go->GetComponent<Rigidbody>() : nullptr;
        if (!rb || !rb->BodyId())
            return; // the other limb is gone or not in the world yet
        other = rb->BodyId();
    }
    const Transform& t = GetTransform();
    PhysicsWorld::JointDesc desc;
    desc.bodyA = own->BodyId();
    desc.bodyB = other;
    // Anchor and axis become world-space values here, taken from the object's pose at the moment
    // of connecting.
    desc.anchor = t.TransformPoint(anchor_);
    desc.axis = t.TransformDirection(axis_);
    desc.swingLimitDegrees = swingLimit_;
    desc.twistLimitDegrees = twistLimit_;
    id_ = sys->World().AddJoint(desc);
    serial_ = sys->Serial();
}

void CharacterJoint::Disconnect() {
    PhysicsSystem* sys = PhysicsSystem::Current();
    // After a change of physics system the old id could name another joint, so it is only
    // forgotten.
    if (sys && sys->Serial() == serial_ && id_)
        sys->World().RemoveJoint(id_);
    id_ = PhysicsWorld::kNone;
}

} // namespace engine
