#pragma once
// A rigid body: its shape is the compound of the colliders on its object and on child objects
// that have no rigidbody of their own. Dynamic bodies write their pose to the transform after each
// physics step; kinematic ones are driven by the transform (or MovePosition / MoveRotation).

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

using ForceMode = PhysicsWorld::ForceMode;

class Rigidbody : public Component {
public:
    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // PhysicsWorld::Constraint flags.
    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    void SetFreezeRotation(bool freeze);

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // Below these speeds (m/s, rad/s) the body falls asleep after PhysicsWorld::DeactivationTime().
    void SetSleepThresholds(float linear, float angular);
    float LinearSleepThreshold() const { return sleepLinear_; }
    float AngularSleepThreshold() const { return sleepAngular_; }
    // Bodies and colliders that share a non-zero group never touch each other (queries still see
    // them): one rag-doll's parts. 0, the default, is no group.
    void SetCollisionGroup(std::uint32_t group);
    std::uint32_t CollisionGroup() const { return group_; }

    // Id in the current physics world, or kNone.
    PhysicsWorld::Id BodyId() const;

    void DeclareFields(FieldVisitor& visitor) override;

    // Used by the physics system.
    void Reattach();
    void SyncFromTransform(PhysicsWorld& world);
    void WriteToTransform(PhysicsWorld& world);
    void RememberTransform();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsWorld* World() const;
    void Create();
    void Remove();
    void ReattachColliders();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::uint32_t constraints_ = 0;
    float sleepLinear_ = 0.8f;
    float sleepAngular_ = 1.0f;
    std::uint32_t group_ = 0;
    std::uint64_t serial_ = 0;
    PhysicsWorld::Id id_ = PhysicsWorld::kNone;
    std::uint64_t stamp_ = 0;
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMove_ = false;
};

} // namespace engine
