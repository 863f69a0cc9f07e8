/*
 * Holds a body's settings and pose link, and mirrors them into the body that the current physics
 * world keeps for this component. Setters of stored settings keep the value and pass it on if
 * World() finds a body; otherwise Create() applies it later. Pose flows both ways:
 * SyncFromTransform() carries transform changes into the world, WriteToTransform() brings the
 * simulated pose back, and stamp_ marks the transform state the body already knows. Enabling,
 * disabling and Reattach() create or remove the body first and then reattach the colliders.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace engine {

QUARRION_REGISTER_COMPONENT(Rigidbody)

PhysicsWorld* Rigidbody::World() const {
    // An id means something only in the system that issued it. Once another system is current the
    // serials differ, so a stale id yields null instead of reaching a body that happens to have
    // the same number.
    PhysicsSystem* sys = PhysicsSystem::Current();
    return sys && sys->Serial() == serial_ && id_ ? &sys->World() : nullptr;
}

PhysicsWorld::Id Rigidbody::BodyId() const {
    return World() ? id_ : PhysicsWorld::kNone;
}

void Rigidbody::SetMass(float mass) {
    // A refused mass leaves both the stored value and the body as they were.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        log::Warning("physics", "mass {} of {} refused", mass, GetGameObject().GetName());
        return;
    }
    mass_ = mass;
    if (PhysicsWorld* w = World())
        w->SetMass(id_, mass);
}

void Rigidbody::SetDrag(float drag) {
    // NaN and infinity become 0, and so does a negative value such as -2. The world takes both
    // drags in one call, so the unchanged angular drag goes along.
    drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (PhysicsWorld* w = World())
        w->SetDrag(id_, drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (PhysicsWorld* w = World())
        w->SetDrag(id_, drag_, angularDrag_);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (PhysicsWorld* w = World())
        w->SetUseGravity(id_, use);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Without this return, repeating the current mode would reset the body's pose from the
    // transform.
    if (isKinematic_ == kinematic)
        return;
    isKinematic_ = kinematic;
    if (PhysicsWorld* w = World()) {
        const Transform& t = GetTransform();
        w->SetBodyPose(id_, t.Position(), t.Rotation()); // start from where animation left it
        w->SetKinematic(id_, kinematic);
        // The pose was just handed over, so the next SyncFromTransform() must not send it again.
        stamp_ = t.WorldChangeStamp();
    }
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints & PhysicsWorld::kFreezeAll;
    if (PhysicsWorld* w = World())
        w->SetConstraints(id_, constraints_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Only the rotation bits change; frozen position axes stay frozen.
    SetConstraints(freeze ? (constraints_ | PhysicsWorld::kFreezeRotation)
                          : (constraints_ & ~PhysicsWorld::kFreezeRotation));
}

glm::vec3 Rigidbody::Velocity() const {
    PhysicsWorld* w = World();
    return w ? w->Velocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* w = World())
        w->SetVelocity(id_, velocity);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    PhysicsWorld* w = World();
    return w ? w->AngularVelocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* w = World())
        w->SetAngularVelocity(id_, velocity);
}

glm::vec3 Rigidbody::Position() const {
    // While a body exists the world's pose is the answer, even if the transform has not received
    // it yet.
    PhysicsWorld* w = World();
    return w ? w->BodyPosition(id_) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    PhysicsWorld* w = World();
    return w ? w->BodyRotation(id_) : GetTransform().Rotation();
}

void Rigidbody::MovePosition(glm::vec3 position) {
    Transform& t = GetTransform();
    // The transform is written first, so the stamp taken below already covers this move and
    // SyncFromTransform() does not repeat it.
    t.SetPosition(position);
    if (PhysicsWorld* w = World()) {
        if (isKinematic_)
            w->MoveKinematic(id_, position, t.Rotation());
        else
            w->SetBodyPose(id_, position, t.Rotation());
        stamp_ = t.WorldChangeStamp();
    }
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    Transform& t = GetTransform();
    t.SetRotation(rotation);
    if (PhysicsWorld* w = World()) {
        if (isKinematic_)
            w->MoveKinematic(id_, t.Position(), t.Rotation());
        else
            w->SetBodyPose(id_, t.Position(), t.Rotation());
        stamp_ = t.WorldChangeStamp();
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (PhysicsWorld* w = World())
        w->AddForce(id_, force, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    if (PhysicsWorld* w = World())
        w->AddForceAtPosition(id_, force, position, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (PhysicsWorld* w = World())
        w->AddTorque(id_, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (PhysicsWorld* w = World())
        w->AddExplosionForce(id_, force, center, radius, upwardsModifier, mode);
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = World();
    return w && w->IsSleeping(id_);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* w = World())
        w->Sleep(id_);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = World())
        w->WakeUp(id_);
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
    // Both thresholds are accepted or neither is.
    if (!std::isfinite(linear) || !std::isfinite(angular) || linear < 0.0f || angular < 0.0f)
        return;
    sleepLinear_ = linear;
    sleepAngular_ = angular;
    if (PhysicsWorld* w = World())
        w->SetSleepThresholds(id_, linear, angular);
}

void Rigidbody::SetCollisionGroup(std::uint32_t group) {
    group_ = group;
    if (PhysicsWorld* w = World())
        w->SetBodyGroup(id_, group);
}

void Rigidbody::DeclareFields(FieldVisitor& visitor) {
    visitor.Field("mass", mass_);
    visitor.Field("drag", drag_);
    visitor.Field("angularDrag", angularDrag_);
    visitor.Field("useGravity", useGravity_);
    visitor.Field("isKinematic", isKinematic_);
    // The visitor works on an int copy. Writing it back through the mask drops bits that are not
    // constraints.
    int constraints = static_cast<int>(constraints_);
    visitor.Field("constraints", constraints);
    constraints_ = static_cast<std::uint32_t>(constraints) & PhysicsWorld::kFreezeAll;
}

void Rigidbody::OnEnable() {
    // The body has to exist before the colliders look for one to join.
    Create();
    ReattachColliders();
}

void Rigidbody::OnDisable() {
    // BodyId() is already kNone when the colliders reattach, so they cannot join the removed body.
    Remove();
    ReattachColliders();
}

void Rigidbody::Reattach() {
    // The new body is built from the stored settings; velocity is not among them and is not
    // carried over.
    Remove();
    if (IsActiveAndEnabled())
        Create();
    ReattachColliders();
}

void Rigidbody::Create() {
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys)
        return;
    const Transform& t = GetTransform();
    PhysicsWorld::BodyDesc desc;
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    // DeclareFields() can store a mass that SetMass() would refuse, so 0 or NaN becomes 1 here.
    desc.mass = std::isfinite(mass_) && mass_ > 0.0f ? mass_ : 1.0f;
    desc.kinematic = isKinematic_;
    desc.useGravity = useGravity_;
    desc.drag = drag_;
    desc.angularDrag = angularDrag_;
    PhysicsWorld::Id id = sys->World().AddBody(desc);
    // On failure id_ and serial_ stay untouched, and nothing is registered.
    if (!id)
        return;
    serial_ = sys->Serial();
    id_ = id;
    sys->World().SetConstraints(id_, constraints_);
    sys->World().SetSleepThresholds(id_, sleepLinear_, sleepAngular_);
    sys->World().SetBodyGroup(id_, group_);
    stamp_ = t.WorldChangeStamp();
    sys->RegisterBody(id_, *this);
}

void Rigidbody::Remove() {
    PhysicsSystem* sys = PhysicsSystem::Current();
    // If the system has been replaced, its successor's world is left alone and just the id is
    // forgotten.
    if (sys && sys->Serial() == serial_ && id_) {
        sys->UnregisterBody(id_);
        sys->World().RemoveBody(id_);
    }
    id_ = PhysicsWorld::kNone;
}

void Rigidbody::ReattachColliders() {
    // The first test finds colliders attached to this body now, the second those that belong to it
    // by hierarchy. One with no world id that is also inactive is skipped.
    for (Collider* c : GetGameObject().GetComponentsInChildren<Collider>(true))
        if (c->AttachedRigidbody().Get() == this ||
            c->GetGameObject().GetComponentInParent<Rigidbody>() == this)
            if (c->WorldId() || c->IsActiveAndEnabled())
                c->Reattach();
}

void Rigidbody::SyncFromTransform(PhysicsWorld& world) {
    if (!id_)
        return;
    const Transform& t = GetTransform();
    std::uint64_t stamp = t.WorldChangeStamp();
    // With stamp_ at 7, a transform still at 7 sends nothing; at 8 its pose goes to the body.
    // Without this test a dynamic body would be put back to its transform's pose on every call.
    if (stamp == stamp_)
        return;
    stamp_ = stamp;
    if (isKinematic_)
        world.MoveKinematic(id_, t.Position(), t.Rotation());
    else
        world.SetBodyPose(id_, t.Position(), t.Rotation()); // a script teleported it
}

void Rigidbody::WriteToTransform(PhysicsWorld& world) {
    // A kinematic body takes its pose from the transform, so writing back would reverse the flow.
    // A sleeping one has not moved, and skipping it leaves its transform unchanged.
    if (!id_ || isKinematic_ || world.IsSleeping(id_))
        return;
    GetTransform().SetPositionAndRotation(world.BodyPosition(id_), world.BodyRotation(id_));
}

void Rigidbody::RememberTransform() {
    // Must follow WriteToTransform(): the write changes the stamp, and SyncFromTransform() would
    // otherwise take it for a teleport. Kinematic bodies are left out so that their pending
    // transform changes still get sent.
    if (id_ && !isKinematic_)
        stamp_ = GetTransform().WorldChangeStamp();
}

} // namespace engine
