/*
 * Supplies the box for the shared collider code: a new size is stored first, then ShapeChanged
 * rebuilds from MakeShape if the collider is in a world.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::DeclareFields(FieldVisitor& visitor) {
    Collider::DeclareFields(visitor);
    visitor.Field("size", size_);
}

ColliderShape BoxCollider::MakeShape() const {
    return ColliderShape::Box(size_, center_);
}

} // namespace engine
