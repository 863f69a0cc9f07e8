/*
 * Ties a collider component to its entry in the physics world. Attach builds the shape, finds the
 * owning body, adds the entry and records the state it was added with; SyncFromTransform later
 * compares against that record and sends only what differs. Detach undoes the entry, and Reattach
 * runs both for changes that cannot be made in place. Derived classes take part through MakeShape
 * and IsCharacter; a character stays upright, unscaled and without a body.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b) < 1e-5f;
}
bool Near(glm::quat a, glm::quat b) {
    // The absolute value is needed because q and -q are the same rotation. For unit quaternions
    // the dot product is the cosine of half the angle between them, so this accepts differences up
    // to about 0.16 degrees.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

} // namespace

PhysicsSystem* Collider::System() const {
    // An id belongs to the system that issued it; when the serial differs, the collider counts as
    // being in no world.
    PhysicsSystem* sys = PhysicsSystem::Current();
    return sys && sys->Serial() == serial_ ? sys : nullptr;
}

PhysicsWorld::Id Collider::WorldId() const {
    return System() ? id_ : PhysicsWorld::kNone;
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    if (PhysicsSystem* sys = System(); sys && id_)
        Reattach(); // a trigger on a body is not part of its compound: rebuild both
}

void Collider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetCollisionGroup(std::uint32_t group) {
    group_ = group;
    if (PhysicsSystem* sys = System(); sys && id_)
        sys->World().SetColliderGroup(id_, group);
}

bool Collider::Bounds(glm::vec3& min, glm::vec3& max) const {
    PhysicsSystem* sys = System();
    return sys && id_ && sys->World().ColliderBounds(id_, min, max);
}

void Collider::DeclareFields(FieldVisitor& visitor) {
    visitor.Field("isTrigger", isTrigger_);
    visitor.Field("center", center_);
}

void Collider::OnEnable() {
    Attach();
}
void Collider::OnDisable() {
    Detach();
}

void Collider::Reattach() {
    Detach();
    if (IsActiveAndEnabled())
        Attach();
}

void Collider::ShapeChanged() {
    PhysicsSystem* sys = System();
    if (!sys || !id_)
        return;
    ColliderShape shape = MakeShape();
    // MakeShape leaves the scale out, so it has to be set on each rebuild or the collider would
    // lose its object's scale.
    shape.scale = IsCharacter() ? glm::vec3(1.0f) : GetTransform().LossyScale();
    if (!sys->World().SetColliderShape(id_, shape))
        log::Warning("physics", "collider of {} keeps no usable shape", GetGameObject().GetName());
}

void Collider::PoseFor(glm::vec3& position, glm::quat& rotation, const Rigidbody* body) const {
    const Transform& t = GetTransform();
    if (body && &body->GetTransform() == &t) {
        // On the body's own object (a rag-doll part, a projectile): it sits at the body's origin.
        position = glm::vec3(0.0f);
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    position = t.Position();
    rotation = IsCharacter() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.Rotation();
    if (body) {
        const Transform& bt = body->GetTransform();
        // Turns the world pose into one relative to the body. With the body at (5, 0, 0) turned 90
        // degrees about Y, a collider at (5, 0, -1) gets the local position (1, 0, 0).
        glm::quat inv = glm::inverse(bt.Rotation());
        position = inv * (position - bt.Position());
        rotation = inv * rotation;
    }
}

void Collider::Attach() {
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys)
        return;
    Rigidbody* body = nullptr;
    // A Rigidbody that has no body in the world yet is passed over, and the collider goes in
    // without one.
    if (!IsCharacter())
        if (Rigidbody* rb = GetGameObject().GetComponentInParent<Rigidbody>(); rb && rb->BodyId())
            body = rb;
    PhysicsWorld::ColliderDesc desc;
    desc.shape = MakeShape();
    if (desc.shape.type == ColliderShape::Type::Mesh && desc.shape.indices.empty())
        return; // a mesh collider waiting for its mesh: it joins once it has triangles
    desc.shape.scale = IsCharacter() ? glm::vec3(1.0f) : GetTransform().LossyScale();
    desc.layer = GetGameObject().GetLayer();
    desc.isTrigger = isTrigger_;
    desc.character = IsCharacter();
    desc.body = body ? body->BodyId() : PhysicsWorld::kNone;
    PoseFor(desc.position, desc.rotation, body);
    PhysicsWorld::Id id = sys->World().AddCollider(desc);
    if (!id) {
        log::Warning("physics", "collider of {} left out of the world", GetGameObject().GetName());
        return;
    }
    // Stored only after the add succeeded, so a rejected collider keeps no id and the other
    // methods skip it.
    serial_ = sys->Serial();
    id_ = id;
    // The description carries no group, so one set before attaching, or kept across a Reattach, is
    // applied here.
    if (group_ != 0)
        sys->World().SetColliderGroup(id, group_);
    body_ = body ? body->GetHandleAs<Rigidbody>() : Handle<Rigidbody>();
    // These values are the baseline that SyncFromTransform compares with.
    stamp_ = GetTransform().WorldChangeStamp();
    layer_ = desc.layer;
    scale_ = desc.shape.scale;
    localPosition_ = desc.position;
    localRotation_ = desc.rotation;
    sys->RegisterCollider(id, *this);
}

void Collider::Detach() {
    if (PhysicsSystem* sys = System(); sys && id_) {
        sys->UnregisterCollider(id_);
        sys->World().RemoveCollider(id_);
    }
    id_ = PhysicsWorld::kNone;
    body_.Reset();
}

void Collider::SyncFromTransform(PhysicsWorld& world) {
    if (!id_)
        return;
    const Transform& t = GetTransform();
    int layer = GetGameObject().GetLayer();
    // Checked ahead of the stamp, because a layer can change without the transform moving.
    if (layer != layer_) {
        layer_ = layer;
        world.SetColliderLayer(id_, layer);
    }
    std::uint64_t stamp = t.WorldChangeStamp();
    if (stamp == stamp_)
        return;
    stamp_ = stamp;
    if (!IsCharacter()) {
        glm::vec3 scale = t.LossyScale();
        if (!Near(scale, scale_)) {
            scale_ = scale;
            ShapeChanged();
        }
    }
    Rigidbody* body = body_.Get();
    glm::vec3 p;
    glm::quat q;
    PoseFor(p, q, body);
    // The comparison is with the pose last sent, and skipping leaves that pose as it is, so small
    // drifts add up until they pass the tolerance and are sent.
    if (body && Near(p, localPosition_) && Near(q, localRotation_))
        return; // the body moved, not the collider on it
    localPosition_ = p;
    localRotation_ = q;
    world.SetColliderPose(id_, p, q);
}

} // namespace engine
