/*
 * Moves a capsule on request: Move gathers what may block it, lets CharacterMotor work out the
 * path, then writes the result to the transform and the physics world. The grounded state left by
 * one Move feeds the next, where it decides whether the motor may step up or snap down. Setters
 * clamp the settings as a set, and those that alter the capsule itself also rebuild its shape.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(CharacterController)

std::uint32_t CharacterController::Move(glm::vec3 motion) {
    PhysicsSystem* sys = System();
    PhysicsWorld::Id self = WorldId();
    if (!sys || !self || !IsActiveAndEnabled())
        return CharacterMotor::kNone;
    PhysicsWorld& world = sys->World();
    Transform& t = GetTransform();
    int layer = GetGameObject().GetLayer();

    // The mask starts empty and gains one bit for each layer that the layer matrix lets this
    // object's layer collide with.
    QueryFilter solid;
    solid.mask = 0;
    for (int i = 0; i < Layers::kCount; ++i)
        if (world.GetLayerCollision(layer, i))
            solid.mask |= Layers::Bit(i);
    solid.triggers = QueryTriggerInteraction::Ignore;
    // What the filter needs, held here: a lambda of one reference fits in std::function without
    // an allocation.
    struct Own {
        PhysicsSystem* sys;
        PhysicsWorld::Id self;
        const Transform* root;
    } own{sys, self, &t};
    solid.skip = [&own](std::uint32_t id) {
        if (id == own.self)
            return true;
        Collider* c = own.sys->ColliderOf(id);
        return c && c->GetTransform().IsChildOf(*own.root); // its own body parts and props
    };

    CharacterMotor::Settings s = settings_;
    // The centre is held by Collider, not in settings_, so it is copied in for each move.
    s.center = center_;
    glm::vec3 before = t.Position();
    auto r = CharacterMotor::Move(world, s, before, motion, grounded_, solid);
    t.SetPosition(r.position);
    world.SetColliderPose(self, r.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Takes over the transform's current change stamp and any layer change, so a later sync has no
    // work until something changes again.
    SyncFromTransform(world);
    grounded_ = r.grounded;
    flags_ = r.flags;
    float dt = Time::Get().DeltaTime();
    // Uses the distance really covered, not the requested motion: 0.1 units in a 0.02 s frame
    // gives 5 units per second. A zero frame time gives zero instead of a division by zero.
    velocity_ = dt > 0.0f ? (r.position - before) / dt : glm::vec3(0.0f);
    return flags_;
}

void CharacterController::SetRadius(float radius) {
    settings_.radius = radius;
    // Limits depend on each other: a radius of 1.5 with height 2 raises the height to 3, and a
    // smaller radius later does not lower it again.
    settings_ = CharacterMotor::Sanitized(settings_);
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    settings_.height = height;
    settings_ = CharacterMotor::Sanitized(settings_);
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float width) {
    settings_.skinWidth = width;
    settings_ = CharacterMotor::Sanitized(settings_);
}

void CharacterController::SetStepOffset(float offset) {
    settings_.stepOffset = offset;
    settings_ = CharacterMotor::Sanitized(settings_);
}

void CharacterController::SetSlopeLimit(float degrees) {
    settings_.slopeLimit = degrees;
    settings_ = CharacterMotor::Sanitized(settings_);
}

void CharacterController::DeclareFields(FieldVisitor& visitor) {
    Collider::DeclareFields(visitor);
    visitor.Field("radius", settings_.radius);
    visitor.Field("height", settings_.height);
    visitor.Field("skinWidth", settings_.skinWidth);
    visitor.Field("stepOffset", settings_.stepOffset);
    visitor.Field("slopeLimit", settings_.slopeLimit);
    settings_ = CharacterMotor::Sanitized(settings_);
}

ColliderShape CharacterController::MakeShape() const {
    CharacterMotor::Settings s = CharacterMotor::Sanitized(settings_);
    return ColliderShape::Capsule(s.radius, s.height, center_);
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    // Clearing this makes the first Move after enabling start as airborne, without stepping or
    // ground snap.
    grounded_ = false;
    flags_ = CharacterMotor::kNone;
    velocity_ = glm::vec3(0.0f);
}

} // namespace engine
