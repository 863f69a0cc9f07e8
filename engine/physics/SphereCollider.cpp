/*
 * Adds a radius to the common collider: changing it is announced through ShapeChanged(), and
 * MakeShape() builds the sphere from the radius and centre held at that moment.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::DeclareFields(FieldVisitor& visitor) {
    Collider::DeclareFields(visitor);
    visitor.Field("radius", radius_);
}

ColliderShape SphereCollider::MakeShape() const {
    return ColliderShape::Sphere(radius_, center_);
}

} // namespace engine
