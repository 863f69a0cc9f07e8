#pragma once
// The physics world: Bullet's discrete dynamics world behind plain ids, glm types and layer masks.
// It knows nothing of scene objects; the collider and rigidbody components sit on top of it.
//
// - A collider is one shape with a layer and a trigger flag. On its own it is a static collider
//   (moved only when told); attached to a body it moves with that body (solid colliders of a body
//   are children of its compound shape).
// - A body is a rigid body, dynamic or kinematic, whose shape is the compound of its colliders.
// - A character collider is a kinematic capsule moved by a character controller: it touches
//   triggers, and dynamic bodies bump into it.
// - Queries test a collider's own layer against the mask, one way (a collider is hit iff its layer
//   bit is in the mask), never Bullet's two-way group/mask test.
// - Step() advances exactly one fixed step and records the trigger and collision enter/exit events
//   of that step, for pairs that the layer collision matrix allows.

#include "engine/physics/ColliderShape.h"
#include "engine/physics/Layers.h"
#include "engine/physics/QueryFilter.h"

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class PhysicsWorld {
public:
    using Id = std::uint32_t;
    static constexpr Id kNone = 0;
    // Rays and sweeps longer than this are cut to it.
    static constexpr float kMaxQueryDistance = 100000.0f;

    enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
    // Rigid body constraints, as bit flags.
    enum Constraint : std::uint32_t {
        kFreezeNone = 0,
        kFreezePositionX = 1u << 1,
        kFreezePositionY = 1u << 2,
        kFreezePositionZ = 1u << 3,
        kFreezeRotationX = 1u << 4,
        kFreezeRotationY = 1u << 5,
        kFreezeRotationZ = 1u << 6,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
        kFreezeAll = kFreezePosition | kFreezeRotation,
    };

    struct BodyDesc {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float mass = 1.0f;
        bool kinematic = false;
        bool useGravity = true;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        std::uint64_t user = 0;
    };

    struct ColliderDesc {
        ColliderShape shape;
        int layer = Layers::kDefault;
        bool isTrigger = false;
        bool character = false; // a character controller's capsule
        Id body = kNone;        // attach to this body; the pose below is then relative to it
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint64_t user = 0;
    };

    struct Hit {
        Id collider = kNone;
        Id body = kNone; // the body the collider belongs to, if any
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;
    };

    using QueryFilter = engine::QueryFilter;
    using TriggerInteraction = QueryTriggerInteraction;

    // Whether a sweep first tests what its shape touches where it starts (see the queries below).
    // Clear: the caller knows the shape starts clear of everything (a character controller pushes
    // its capsule out before it moves it): what it touches at its start stops it only when it moves
    // into it, and the test is saved.
    enum class SweepStart { Tested, Clear };

    struct ContactEvent {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
        Kind kind = Kind::TriggerEnter;
        Id a = kNone;
        Id b = kNone;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};           // pointing from b toward a
        glm::vec3 relativeVelocity{0.0f}; // velocity of b relative to a
    };

    // One penetrating contact of a probe shape with the world.
    struct Penetration {
        Id collider = kNone;
        glm::vec3 normal{0.0f}; // direction that pushes the probe out
        float depth = 0.0f;
    };

    enum class JointKind {
        ConeTwist, // swings in a cone about the axis and twists about it (shoulders, hips, neck)
        Hinge,     // turns about the axis only (elbows, knees)
    };

    // A joint between two bodies (or a body and the world), anchored at a world point.
    struct JointDesc {
        JointKind kind = JointKind::ConeTwist;
        Id bodyA = kNone;
        Id bodyB = kNone; // kNone: anchored to the world
        glm::vec3 anchor{0.0f};
        glm::vec3 axis{0.0f, 1.0f, 0.0f}; // twist axis or hinge axis, in world space
        // Cone-twist: how far bodyA may swing off the axis and twist about it.
        float swingLimitDegrees = 45.0f;
        float twistLimitDegrees = 30.0f;
        // Hinge: the range of bodyA's turn about the axis relative to bodyB (right-handed), in degrees.
        float lowerLimitDegrees = -90.0f;
        float upperLimitDegrees = 90.0f;
        // The pose at which the joint is at rest (no swing, twist or turn): bodyB's position and
        // rotation in bodyA's space. Without it, the rest pose is the bodies' pose at creation.
        bool hasRestPose = false;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);

    // Advances one step of dt seconds (non-positive or non-finite dt: nothing happens).
    void Step(float dt);
    // Events of the last Step, in a stable order.
    const std::vector<ContactEvent>& Events() const;

    // How long (seconds) a dynamic body must stay below its sleep thresholds before it sleeps;
    // the same for every body of the world (0.8 s unless set; 0: bodies never sleep).
    void SetDeactivationTime(float seconds);
    float DeactivationTime() const;

    // Layer collision matrix (symmetric; all pairs collide by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // Colliders. AddCollider returns kNone (and logs) for an invalid shape or an unknown body.
    Id AddCollider(const ColliderDesc& desc);
    void RemoveCollider(Id id);
    bool HasCollider(Id id) const;
    void SetColliderPose(Id id, glm::vec3 position, glm::quat rotation);
    void SetColliderEnabled(Id id, bool enabled);
    void SetColliderLayer(Id id, int layer);
    void SetColliderTrigger(Id id, bool isTrigger);
    bool SetColliderShape(Id id, const ColliderShape& shape);
    std::uint64_t ColliderUser(Id id) const;
    Id ColliderBody(Id id) const;
    int ColliderLayer(Id id) const;
    bool IsColliderTrigger(Id id) const;
    bool IsColliderEnabled(Id id) const;
    // Bodies and colliders that share a non-zero collision group never touch each other (the parts
    // of one rag-doll, and its character's capsule); queries still see them. A solid collider on a
    // body is in its body's group; one with an object of its own (static, trigger, character
    // capsule, mesh) has its own group, or its body's when that is 0.
    void SetColliderGroup(Id id, std::uint32_t group);
    // World-space bounds of an enabled collider (false when unknown or disabled).
    bool ColliderBounds(Id id, glm::vec3& min, glm::vec3& max) const;

    // Bodies. Removing a body detaches its colliders, which stay where they are as static ones,
    // and removes its joints.
    Id AddBody(const BodyDesc& desc);
    void RemoveBody(Id id);
    bool HasBody(Id id) const;
    std::uint64_t BodyUser(Id id) const;
    glm::vec3 BodyPosition(Id id) const;
    glm::quat BodyRotation(Id id) const;
    // Teleports the body.
    void SetBodyPose(Id id, glm::vec3 position, glm::quat rotation);
    // Kinematic bodies: where the body is to be at the end of the next step (it gets the
    // velocity that takes it there, so dynamic bodies it pushes react properly).
    void MoveKinematic(Id id, glm::vec3 position, glm::quat rotation);
    glm::vec3 Velocity(Id id) const;
    void SetVelocity(Id id, glm::vec3 v);
    glm::vec3 AngularVelocity(Id id) const;
    void SetAngularVelocity(Id id, glm::vec3 w);
    void AddForce(Id id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Id id, glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Id id, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `center` (lowered by `upwardsModifier` for the direction), fading linearly
    // to zero at `radius` (radius 0: no fading). Bodies farther than radius are not touched.
    void AddExplosionForce(Id id, float force, glm::vec3 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    void SetKinematic(Id id, bool kinematic);
    bool IsKinematic(Id id) const;
    void SetMass(Id id, float mass);
    float Mass(Id id) const;
    void SetUseGravity(Id id, bool use);
    bool UsesGravity(Id id) const;
    void SetDrag(Id id, float drag, float angularDrag);
    void SetConstraints(Id id, std::uint32_t constraints);
    std::uint32_t Constraints(Id id) const;
    // Below these speeds (m/s, rad/s) for DeactivationTime() a body falls asleep (0.8 and 1.0
    // unless set).
    void SetSleepThresholds(Id id, float linear, float angular);
    void SetBodyGroup(Id id, std::uint32_t group);
    bool IsSleeping(Id id) const;
    void Sleep(Id id);
    void WakeUp(Id id);

    // Joints (rag-doll limbs). kNone when a body is unknown, or the anchor, axis or rest pose is
    // not finite (a limit that is not a number counts as 0).
    Id AddJoint(const JointDesc& desc);
    void RemoveJoint(Id id);
    bool HasJoint(Id id) const;

    // Queries. Non-finite input finds nothing; so does a ray with a zero direction.
    //
    // Sweeps (SphereCast, CapsuleCast) report the first contact along the way. One that starts
    // touching or overlapping a collider reports it at distance 0 (normal: the way out of it,
    // point: on its surface) when it moves into it, or when it sits more than 1 cm deep and does
    // not move out; colliders it only grazes along their surface or leaves are passed by. A
    // zero-length sweep (distance 0 or a zero direction) reports the deepest collider the shape
    // overlaps at its start.
    std::optional<Hit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                               const QueryFilter& filter = {}) const;
    // Every collider along the ray, nearest first.
    std::vector<Hit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                const QueryFilter& filter = {}) const;
    std::optional<Hit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                  const QueryFilter& filter = {},
                                  SweepStart start = SweepStart::Tested) const;
    // A capsule with sphere centres p0 and p1, swept along direction.
    std::optional<Hit> CapsuleCast(glm::vec3 p0, glm::vec3 p1, float radius, glm::vec3 direction,
                                   float maxDistance, const QueryFilter& filter = {},
                                   SweepStart start = SweepStart::Tested) const;
    std::vector<Id> OverlapSphere(glm::vec3 center, float radius, const QueryFilter& filter = {}) const;
    std::vector<Id> OverlapCapsule(glm::vec3 p0, glm::vec3 p1, float radius,
                                   const QueryFilter& filter = {}) const;
    // Whether anything the filter sees touches the capsule (stops at the first; allocates nothing).
    bool CheckCapsule(glm::vec3 p0, glm::vec3 p1, float radius, const QueryFilter& filter = {}) const;
    std::vector<Penetration> CapsulePenetrations(glm::vec3 p0, glm::vec3 p1, float radius,
                                                 const QueryFilter& filter = {}) const;
    // The deepest of them (none when nothing touches).
    std::optional<Penetration> DeepestCapsulePenetration(glm::vec3 p0, glm::vec3 p1, float radius,
                                                         const QueryFilter& filter = {}) const;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
