/*
 * Turns a list of parts, each an object with a box, a mass and a joint to its parent, into jointed
 * rigid bodies that either follow the animation or fall under physics. Setup or enabling leads to
 * Build, which validates the parts, equips each object with a body and a box, captures the rest
 * pose and connects the joints. The parts, their body handles and their rest records are parallel
 * lists that share one index. SetSimulated switches the bodies between kinematic and dynamic, and
 * each fixed step restores joints that were lost. Teardown removes the joints and switches the
 * bodies off, but keeps the parts and the rest pose for the next Build.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <unordered_set>

namespace engine {

QUARRION_REGISTER_COMPONENT(Ragdoll)

namespace {

constexpr const char* kChannel = "physics";
// Also bounds the parent walk in Validate, which costs up to the square of the part count.
constexpr std::size_t kMaxParts = 128;

// Tuned so that a fallen rag-doll settles and sleeps within a second or so: Bullet damping of
// 0.05 (linear) and 0.85 (angular), given as drag d with damping = 1 - e^-d, and sleep thresholds
// of 1.6 m/s and 2.5 rad/s.
const float kLinearDrag = -std::log(1.0f - 0.05f);
// Works out at about 1.897, against about 0.051 for the linear drag.
const float kAngularDrag = -std::log(1.0f - 0.85f);
constexpr float kSleepLinear = 1.6f;
constexpr float kSleepAngular = 2.5f;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A component counts as gone as soon as it or its object is marked for destruction, even while a
// handle still returns it.
bool Usable(const Component* c) {
    return c && !c->IsDestroying() && !c->GetGameObject().IsDestroying();
}

// Both limits are in degrees, like the hinge limits below; ConnectJoints passes them on
// unconverted.
Ragdoll::Joint Cone(float swing, float twist) {
    Ragdoll::Joint j;
    j.kind = Ragdoll::JointKind::ConeTwist;
    j.swingLimit = swing;
    j.twistLimit = twist;
    return j;
}

Ragdoll::Joint Hinge(glm::vec3 axis, float lower, float upper) {
    Ragdoll::Joint j;
    j.kind = Ragdoll::JointKind::Hinge;
    j.axis = axis;
    j.lowerLimit = lower;
    j.upperLimit = upper;
    return j;
}

} // namespace

Ragdoll::Joint Ragdoll::Joint::Spine() {
    return Cone(20.0f, 15.0f);
}
Ragdoll::Joint Ragdoll::Joint::Neck() {
    return Cone(35.0f, 30.0f);
}
Ragdoll::Joint Ragdoll::Joint::Shoulder() {
    return Cone(75.0f, 40.0f);
}
Ragdoll::Joint Ragdoll::Joint::Elbow() {
    // The same 0 to 140 range as the knee but about the opposite axis, so the two bend in opposite
    // directions.
    return Hinge({-1.0f, 0.0f, 0.0f}, 0.0f, 140.0f);
}
Ragdoll::Joint Ragdoll::Joint::Hip() {
    return Cone(50.0f, 15.0f);
}
Ragdoll::Joint Ragdoll::Joint::Knee() {
    return Hinge({1.0f, 0.0f, 0.0f}, 0.0f, 140.0f);
}

void Ragdoll::Joint::DeclareFields(FieldVisitor& visitor) {
    visitor.Field("kind", kind);
    visitor.Field("anchor", anchor);
    visitor.Field("axis", axis);
    visitor.Field("swingLimit", swingLimit);
    visitor.Field("twistLimit", twistLimit);
    visitor.Field("lowerLimit", lowerLimit);
    visitor.Field("upperLimit", upperLimit);
}

void Ragdoll::Part::DeclareFields(FieldVisitor& visitor) {
    visitor.Field("object", object);
    visitor.Field("center", center);
    visitor.Field("size", size);
    visitor.Field("mass", mass);
    visitor.Field("parent", parent);
    visitor.Field("joint", joint);
}

// Zero is skipped even when the counter wraps, because Teardown uses group 0 to take the character
// controllers out of the rag-doll's group.
std::uint32_t Ragdoll::NextGroup() {
    static std::uint32_t next = 0;
    if (++next == 0)
        ++next;
    return next;
}

// Only the parts are declared; bodies, rest pose and mode are run-time state. A visitor that
// writes the parts bypasses Setup, which is one reason Build validates them again.
void Ragdoll::DeclareFields(FieldVisitor& visitor) {
    visitor.Field("parts", parts_);
}

// A refused list leaves the current rag-doll running. Otherwise Teardown comes first, since it
// needs the old rest records to find the joints it removes. Clearing those records then makes
// Build capture a new pose, and the new rag-doll starts out kinematic.
bool Ragdoll::Setup(std::vector<Part> parts) {
    if (!Validate(parts))
        return false;
    Teardown();
    parts_ = std::move(parts);
    rest_.clear();
    simulated_ = false;
    if (IsActiveAndEnabled())
        Build();
    return true;
}

Rigidbody* Ragdoll::PartBody(std::size_t index) const {
    return built_ && index < bodies_.size() ? bodies_[index].Get() : nullptr;
}

GameObject* Ragdoll::PartObject(std::size_t index) const {
    GameObject* go = index < parts_.size() ? parts_[index].object.Get() : nullptr;
    return go && !go->IsDestroying() ? go : nullptr;
}

// Before Build this only stores the flag, which Build then reads when it sets up the bodies.
void Ragdoll::SetSimulated(bool simulated) {
    if (simulated_ == simulated)
        return;
    simulated_ = simulated;
    if (!built_)
        return;
    if (!simulated) {
        // Back to the pose it was built in; the animation takes over from there.
        for (std::size_t i = 0; i < parts_.size() && i < rest_.size(); ++i)
            if (GameObject* go = PartObject(i)) {
                Transform& t = go->GetTransform();
                t.SetLocalPosition(rest_[i].localPosition);
                t.SetLocalRotation(rest_[i].localRotation);
            }
    }
    ApplyMode();
    ConnectJoints();
}

// Only part 0 gets the velocity; the other parts follow through their joints. Ignored while the
// rag-doll is kinematic.
void Ragdoll::Push(const glm::vec3& velocityChange) {
    if (!simulated_ || !Finite(velocityChange))
        return;
    if (Rigidbody* rb = PartBody(0); Usable(rb))
        rb->AddForce(velocityChange, ForceMode::VelocityChange);
}

// False unless simulated. Destroyed or disabled bodies don't count, so they can't keep a rag-doll
// awake.
bool Ragdoll::IsAsleep() const {
    if (!built_ || !simulated_)
        return false;
    for (const auto& h : bodies_) {
        Rigidbody* rb = h.Get();
        if (Usable(rb) && rb->IsActiveAndEnabled() && !rb->IsSleeping())
            return false;
    }
    return true;
}

void Ragdoll::OnEnable() {
    Build();
}

void Ragdoll::OnDisable() {
    Teardown();
}

void Ragdoll::FixedUpdate() {
    if (built_)
        ConnectJoints(); // bodies that left the world (a new system, a part switched off) come back
}

bool Ragdoll::Validate(const std::vector<Part>& parts) const {
    const std::string& name = GetGameObject().GetName();
    auto refuse = [&](std::size_t index, const char* why) {
        log::Warning(kChannel, "rag-doll of {} refused: part {} {}", name, index, why);
        return false;
    };
    if (parts.empty()) {
        log::Warning(kChannel, "rag-doll of {} refused: no parts", name);
        return false;
    }
    if (parts.size() > kMaxParts) {
        log::Warning(kChannel, "rag-doll of {} refused: {} parts (at most {})", name, parts.size(),
                     kMaxParts);
        return false;
    }
    const int count = static_cast<int>(parts.size());
    std::unordered_set<const GameObject*> seen;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        const GameObject* go = p.object.Get();
        if (!go || go->IsDestroying())
            return refuse(i, "has no object");
        if (!go->GetTransform().IsChildOf(GetTransform()))
            return refuse(i, "is not under the rag-doll's object");
        // Two parts on one object would share one body and one box, and the second would overwrite
        // the settings of the first.
        if (!seen.insert(go).second)
            return refuse(i, "repeats an object");
        if (!Finite(p.center) || !Finite(p.size) || !(p.size.x > 0.0f && p.size.y > 0.0f && p.size.z > 0.0f))
            return refuse(i, "has no usable box");
        if (!std::isfinite(p.mass) || p.mass <= 0.0f)
            return refuse(i, "has no usable mass");
        if (p.parent < -1 || p.parent >= count || p.parent == static_cast<int>(i))
            return refuse(i, "has a parent out of range");
        const Joint& j = p.joint;
        if (j.kind != JointKind::ConeTwist && j.kind != JointKind::Hinge)
            return refuse(i, "has an unknown joint kind");
        if (!Finite(j.anchor) || !Finite(j.axis) || !std::isfinite(j.swingLimit) ||
            !std::isfinite(j.twistLimit) || !std::isfinite(j.lowerLimit) || !std::isfinite(j.upperLimit))
            return refuse(i, "has a joint that is not a number");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int at = parts[i].parent;
        // Ranges were checked above, so indexing is fine here. A valid chain has fewer parent
        // steps than there are parts, so reaching count proves a loop: with two parts that name
        // each other, the third visit has steps at 2 and is refused.
        for (int steps = 0; at >= 0; ++steps, at = parts[static_cast<std::size_t>(at)].parent)
            if (steps >= count)
                return refuse(i, "has parents in a loop");
    }
    return true;
}

// Does nothing when already built. Validating again matters because objects may have been
// destroyed since Setup, and the loop below dereferences each one unchecked.
void Ragdoll::Build() {
    if (built_ || parts_.empty() || !IsActiveAndEnabled())
        return;
    if (!Validate(parts_))
        return;
    bodies_.clear();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        GameObject& go = *p.object.Get();
        Rigidbody* rb = go.GetComponent<Rigidbody>();
        std::unique_ptr<Rigidbody> fresh;
        if (!rb) {
            fresh = std::make_unique<Rigidbody>(); // set up before it joins the world
            rb = fresh.get();
        }
        rb->SetMass(p.mass);
        rb->SetDrag(kLinearDrag);
        rb->SetAngularDrag(kAngularDrag);
        rb->SetSleepThresholds(kSleepLinear, kSleepAngular);
        rb->SetCollisionGroup(group_);
        rb->SetIsKinematic(!simulated_);
        // Ownership goes to the object, while rb still points at the same component and is used
        // again below. An existing body is enabled instead, since an earlier Teardown may have
        // switched it off.
        if (fresh)
            go.AttachComponent(std::move(fresh));
        else
            rb->SetEnabled(true);
        BoxCollider* box = go.GetComponent<BoxCollider>();
        if (!box)
            box = &go.AddComponent<BoxCollider>();
        box->SetIsTrigger(false);
        box->SetCenter(p.center);
        box->SetSize(p.size);
        box->SetEnabled(true);
        bodies_.push_back(rb->GetHandleAs<Rigidbody>());
    }
    // Captured once per part list. After a disable and enable the first pose is kept, so a
    // rag-doll switched off mid-fall doesn't take its fallen pose as the rest pose.
    if (rest_.size() != parts_.size())
        CaptureRest();
    SetCapsuleGroup(group_);
    // Must be set before ConnectJoints, which returns at once while it is false.
    built_ = true;
    ConnectJoints();
}

void Ragdoll::Teardown() {
    if (!built_)
        return;
    // Joints go first, while the bodies they hold are still in the world.
    RemoveJoints();
    for (const auto& h : bodies_)
        if (Rigidbody* rb = h.Get(); Usable(rb))
            rb->SetEnabled(false); // its body leaves the world; the colliders stay as static hit zones
    SetCapsuleGroup(0);
    bodies_.clear();
    built_ = false;
}

// Stores the local pose for SetSimulated and the joint frame for ConnectJoints. Requires live
// objects, which Build has just validated.
void Ragdoll::CaptureRest() {
    rest_.assign(parts_.size(), Rest{});
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        const Transform& t = p.object.Get()->GetTransform();
        Rest& r = rest_[i];
        r.localPosition = t.LocalPosition();
        r.localRotation = t.LocalRotation();
        // The body's frame is the object's position and rotation, unscaled.
        const glm::vec3 position = t.Position();
        const glm::quat inverse = glm::inverse(t.Rotation());
        // TransformPoint applies the object's scale, so the stored anchor is in world units: at
        // scale 2, an anchor of (0, 0.25, 0) is kept as (0, 0.5, 0).
        const glm::vec3 anchor = t.TransformPoint(p.joint.anchor);
        glm::vec3 axis = t.TransformDirection(p.joint.axis);
        // Without a given axis, a hinge turns about the part's X axis and a cone points from the
        // anchor to the box centre. If those two points coincide, the part's downward axis steps
        // in, so that normalize never gets a zero vector.
        if (glm::length(p.joint.axis) < 1e-6f)
            axis = p.joint.kind == JointKind::Hinge ? t.TransformDirection({1.0f, 0.0f, 0.0f})
                                                    : t.TransformPoint(p.center) - anchor;
        if (glm::length(axis) < 1e-6f)
            axis = t.TransformDirection({0.0f, -1.0f, 0.0f});
        r.anchor = inverse * (anchor - position);
        r.axis = glm::normalize(inverse * axis);
        if (p.parent >= 0) {
            const Transform& parent = parts_[static_cast<std::size_t>(p.parent)].object.Get()->GetTransform();
            // The parent's pose as seen from this part, so it stays valid wherever the rag-doll
            // moves later.
            r.parentPosition = inverse * (parent.Position() - position);
            r.parentRotation = inverse * parent.Rotation();
        }
    }
}

// Safe to repeat: live joints are skipped and only missing ones are made, which is why Build,
// SetSimulated and every fixed step can call it.
void Ragdoll::ConnectJoints() {
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys || !built_)
        return;
    PhysicsWorld& world = sys->World();
    for (std::size_t i = 0; i < parts_.size() && i < rest_.size() && i < bodies_.size(); ++i) {
        const Part& p = parts_[i];
        Rest& r = rest_[i];
        // The serial shows which physics system issued the id. Without it, an id from an earlier
        // system could match an unrelated joint in the new one.
        if (p.parent < 0 || (r.joint && r.serial == sys->Serial() && world.HasJoint(r.joint)))
            continue;
        r.joint = PhysicsWorld::kNone;
        Rigidbody* a = bodies_[i].Get();
        Rigidbody* b = bodies_[static_cast<std::size_t>(p.parent)].Get();
        if (!Usable(a) || !Usable(b) || !a->BodyId() || !b->BodyId())
            continue; // not in the world (yet): tried again at the next fixed step
        // Reads the pose from the physics body and carries the stored frame along with it. A body
        // at (2, 0, 0) turned 90 degrees about Z takes an anchor of (0, 0.5, 0) to (1.5, 0, 0).
        const glm::vec3 position = world.BodyPosition(a->BodyId());
        const glm::quat rotation = world.BodyRotation(a->BodyId());
        PhysicsWorld::JointDesc desc;
        desc.kind = p.joint.kind == JointKind::Hinge ? PhysicsWorld::JointKind::Hinge
                                                     : PhysicsWorld::JointKind::ConeTwist;
        desc.bodyA = a->BodyId();
        desc.bodyB = b->BodyId();
        desc.anchor = position + rotation * r.anchor;
        desc.axis = rotation * r.axis;
        desc.swingLimitDegrees = p.joint.swingLimit;
        desc.twistLimitDegrees = p.joint.twistLimit;
        desc.lowerLimitDegrees = p.joint.lowerLimit;
        desc.upperLimitDegrees = p.joint.upperLimit;
        // Hands over the captured parent pose, so a joint remade mid-fall needn't treat the bent
        // pose of that moment as its neutral one.
        desc.hasRestPose = true;
        desc.restPosition = r.parentPosition;
        desc.restRotation = r.parentRotation;
        r.joint = world.AddJoint(desc);
        r.serial = sys->Serial();
    }
}

// Ids issued by another system are only forgotten, since removing them here could hit a joint that
// belongs to someone else.
void Ragdoll::RemoveJoints() {
    PhysicsSystem* sys = PhysicsSystem::Current();
    for (Rest& r : rest_) {
        if (sys && r.joint && r.serial == sys->Serial())
            sys->World().RemoveJoint(r.joint);
        r.joint = PhysicsWorld::kNone;
    }
}

void Ragdoll::ApplyMode() {
    for (const auto& h : bodies_)
        if (Rigidbody* rb = h.Get(); Usable(rb))
            rb->SetIsKinematic(!simulated_);
}

// Build passes the parts' own group and Teardown passes 0, so the controllers on this object share
// the group only while the rag-doll is built.
void Ragdoll::SetCapsuleGroup(std::uint32_t group) {
    for (CharacterController* cc : GetGameObject().GetComponents<CharacterController>())
        cc->SetCollisionGroup(group);
}

} // namespace engine
