/*
 * Supplies an upright capsule to the shared collider code. Setters store the new value before
 * calling ShapeChanged, because that call rebuilds through MakeShape, which reads both the radius
 * and the height.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::DeclareFields(FieldVisitor& visitor) {
    Collider::DeclareFields(visitor);
    visitor.Field("radius", radius_);
    visitor.Field("height", height_);
}

ColliderShape CapsuleCollider::MakeShape() const {
    return ColliderShape::Capsule(radius_, height_, center_);
}

} // namespace engine
