#pragma once
// Base of the collider components. A collider on an object with a Rigidbody (on the object itself
// or on an ancestor) belongs to that body; otherwise it is static and follows its transform when a
// script moves it. Colliders take the object's layer and its world scale.

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 center);

    // Colliders and bodies that share a non-zero group never touch each other (queries still see
    // them). It applies to colliders of their own (static ones, triggers, character capsules); a
    // solid collider on a body is in its body's group (Rigidbody::SetCollisionGroup).
    void SetCollisionGroup(std::uint32_t group);
    std::uint32_t CollisionGroup() const { return group_; }

    // The body this collider belongs to (empty for a static collider).
    Handle<Rigidbody> AttachedRigidbody() const { return body_; }
    // World-space bounds; false when the collider is not in a physics world.
    bool Bounds(glm::vec3& min, glm::vec3& max) const;
    // Id in the current physics world, or kNone.
    PhysicsWorld::Id WorldId() const;

    void DeclareFields(FieldVisitor& visitor) override;

    // Used by the physics system and the rigidbody.
    void Reattach();
    void SyncFromTransform(PhysicsWorld& world);

protected:
    virtual ColliderShape MakeShape() const = 0;
    virtual bool IsCharacter() const { return false; }
    // Rebuilds the shape after a size change.
    void ShapeChanged();
    PhysicsSystem* System() const;

    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 center_{0.0f};

private:
    void Attach();
    void Detach();
    void PoseFor(glm::vec3& position, glm::quat& rotation, const Rigidbody* body) const;

    bool isTrigger_ = false;
    std::uint64_t serial_ = 0;
    PhysicsWorld::Id id_ = PhysicsWorld::kNone;
    Handle<Rigidbody> body_;
    std::uint64_t stamp_ = 0;
    int layer_ = 0;
    std::uint32_t group_ = 0;
    glm::vec3 scale_{1.0f};
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
